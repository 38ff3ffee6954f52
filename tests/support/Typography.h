#pragma once
// Checks of how a language sets its texts, shared by the checks of the text
// files and of the texts the windows put together from them.
//
// Marks: French sets '!', '?', ':' and ';' off from the word before them by a
// space (a plain or a no-break one); the other languages write them straight
// after the word. A mark at the start of a text or right after another mark
// ("?!") is not checked, nor a colon between two digits (a time, "1:05").
//
// Russian agreement: a word that describes the noun before it (an adjective,
// the "такой" family, a short participle as in "Игра окончена") takes that
// noun's gender; "Графика: Высокая", "Сложность: Средняя".
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace TestSupport {

inline bool IsSpaceBeforeMark(char16_t c)
{
    return c == u' ' || c == u'\u00A0';
}

// One line per mark set otherwise than the language sets it; none when every
// mark is right.
inline std::vector<std::string> MarksSetOtherwise(const std::string& languageCode, const std::u16string& text)
{
    const std::u16string marks = u"!?:;";
    const bool spaced = languageCode == "fr";
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    std::vector<std::string> faults;
    for (size_t at = text.find_first_of(marks); at != std::u16string::npos; at = text.find_first_of(marks, at + 1)) {
        if (at == 0 || marks.find(text[at - 1]) != std::u16string::npos)
            continue;
        if (text[at] == u':' && digit(text[at - 1]) && at + 1 < text.size() && digit(text[at + 1]))
            continue;
        if (IsSpaceBeforeMark(text[at - 1]) != spaced)
            faults.push_back(std::string(spaced ? "no space" : "a space") + " before the mark at " +
                             std::to_string(at));
    }
    return faults;
}

// The texts that hold the mark.
inline std::vector<std::u16string> TextsWith(const std::vector<std::u16string>& texts, char16_t mark)
{
    std::vector<std::u16string> with;
    for (const std::u16string& text : texts)
        if (text.find(mark) != std::u16string::npos)
            with.push_back(text);
    return with;
}

enum class RussianGender { Masculine, Feminine, Neuter, Plural, None };

// The nouns the texts pair with a describing word, and their genders.
inline const std::map<std::u16string, RussianGender>& RussianNouns()
{
    using G = RussianGender;
    static const std::map<std::u16string, RussianGender> nouns = {
        {u"игра", G::Feminine},    {u"ракетка", G::Feminine},   {u"мина", G::Feminine},     {u"жизнь", G::Feminine},
        {u"графика", G::Feminine}, {u"сложность", G::Feminine}, {u"уровень", G::Masculine}, {u"этап", G::Masculine},
        {u"шар", G::Masculine},    {u"блок", G::Masculine},
    };
    return nouns;
}

// The text's Russian words in lower case, in order.
inline std::vector<std::u16string> RussianWords(const std::u16string& text)
{
    std::vector<std::u16string> words(1);
    for (char16_t c : text) {
        if (c >= u'А' && c <= u'Я')
            c = char16_t(c + (u'а' - u'А'));
        else if (c == u'Ё')
            c = u'ё';
        if ((c >= u'а' && c <= u'я') || c == u'ё')
            words.back() += c;
        else if (!words.back().empty())
            words.emplace_back();
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

// The gender a describing word shows by its ending; None for any other word
// (an adverb such as "средне", a noun, a verb).
inline RussianGender RussianGenderOf(const std::u16string& word)
{
    using G = RussianGender;
    const std::map<std::u16string, RussianGender> such = {
        {u"такой", G::Masculine}, {u"такая", G::Feminine}, {u"такое", G::Neuter}, {u"такие", G::Plural}};
    if (such.count(word))
        return such.at(word);
    const auto ends = [&word](const std::u16string& end) {
        return word.size() >= end.size() + 3 && word.compare(word.size() - end.size(), end.size(), end) == 0;
    };
    // Full adjectives: "высокая", "средняя", "лёгкое", "трудный", "синий", "новые".
    const std::pair<const char16_t*, RussianGender> adjectives[] = {
        {u"ая", G::Feminine},  {u"яя", G::Feminine},  {u"ое", G::Neuter}, {u"ее", G::Neuter}, {u"ый", G::Masculine},
        {u"ий", G::Masculine}, {u"ой", G::Masculine}, {u"ые", G::Plural}, {u"ие", G::Plural},
    };
    for (const auto& [end, gender] : adjectives)
        if (ends(end))
            return gender;
    // Short participles: "пройден", "сохранена", "задумано", "окончены".
    for (const char16_t* vowel : {u"е", u"ё", u"а", u"я"}) {
        const std::u16string stem = std::u16string(vowel) + u"н";
        if (ends(stem))
            return G::Masculine;
        if (ends(stem + u"а"))
            return G::Feminine;
        if (ends(stem + u"о"))
            return G::Neuter;
        if (ends(stem + u"ы"))
            return G::Plural;
    }
    return G::None;
}

// One line per describing word whose gender is not that of the noun before it.
inline std::vector<std::string> RussianWordsThatDisagree(const std::u16string& text)
{
    const std::vector<std::u16string> words = RussianWords(text);
    std::vector<std::string> faults;
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        const auto noun = RussianNouns().find(words[i]);
        const RussianGender follower = RussianGenderOf(words[i + 1]);
        if (noun != RussianNouns().end() && follower != RussianGender::None && follower != noun->second)
            faults.push_back("word " + std::to_string(i + 1) + " takes another gender than the noun before it");
    }
    return faults;
}

} // namespace TestSupport
