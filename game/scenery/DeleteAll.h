#pragma once
// Deletes every object a vector of owning pointers holds, through its virtual
// destructor, and leaves the vector empty. Null entries are skipped.
#include <vector>

namespace Corvalid {

template <typename T>
void DeleteAll(std::vector<T*>& objects)
{
    for (T* object : objects)
        delete object;
    objects.clear();
}

} // namespace Corvalid
