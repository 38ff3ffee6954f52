#pragma once
// The pictures and the layout the menu and in-game windows share: the frames
// the windows stand in, the buttons, boxes and sliders on them (each picture
// with its opacity picture), their sizes and their standard places. Places
// are bottom-left corners in the 800 x 600 interface space, or within a
// frame for what stands on one. The sizes and places are for building
// windows at run time; a constant made before main uses the float ones.
#include "engine/core/Vector2.h"

namespace Corvalid {

class MenuLayout {
public:
    struct Picture {
        const char* picture;
        const char* opacity;
    };

    // The frames: a tall one for lists and options, a medium one for notices
    // and a small one for questions.
    static constexpr Picture Frame{"interface\\mainmenu\\window_background.jpg",
                                   "interface\\mainmenu\\window_background_alpha.jpg"};
    static constexpr Picture MediumFrame{"interface\\mainmenu\\window_medium_background.jpg",
                                         "interface\\mainmenu\\window_medium_background_alpha.jpg"};
    static constexpr Picture SmallFrame{"interface\\mainmenu\\window_small_background.jpg",
                                        "interface\\mainmenu\\window_small_background_alpha.jpg"};
    static constexpr float FrameWidth = 512.0f;
    static constexpr float SmallFrameHeight = 256.0f;
    static inline const VantorEngine::Vector2 FrameSize{FrameWidth, FrameWidth};
    static inline const VantorEngine::Vector2 SmallFrameSize{FrameWidth, SmallFrameHeight};
    // A frame centred across the screen, and the tall frame's usual place.
    static constexpr float FrameLeft = 144.0f;
    static inline const VantorEngine::Vector2 FramePlace{FrameLeft, 27.0f};

    // The buttons: small ones side by side, long ones across a frame, and
    // the main menu's large ones.
    static constexpr Picture SmallButton{"interface\\mainmenu\\button_small.jpg",
                                         "interface\\mainmenu\\button_small_alpha.jpg"};
    static constexpr Picture LongButton{"interface\\mainmenu\\button_long.jpg",
                                        "interface\\mainmenu\\button_long_alpha.jpg"};
    static constexpr Picture LargeButton{"interface\\mainmenu\\button.jpg", "interface\\mainmenu\\button_alpha.jpg"};
    static constexpr Picture ScreensaverButton{"interface\\mainmenu\\screensaver_button.jpg",
                                               "interface\\mainmenu\\screensaver_button_alpha.jpg"};
    static inline const VantorEngine::Vector2 SmallButtonSize{152.0f, 51.0f};
    static inline const VantorEngine::Vector2 LongButtonSize{470.0f, 51.0f};
    // The row of buttons at a frame's bottom; a long button's left edge; the
    // left, middle and right places of small buttons in a frame.
    static constexpr float ButtonRow = 23.0f;
    static constexpr float LongButtonLeft = 21.0f;
    static inline const VantorEngine::Vector2 LongButtonPlace{LongButtonLeft, ButtonRow};
    static inline const VantorEngine::Vector2 LeftButtonPlace{97.0f, ButtonRow};
    static inline const VantorEngine::Vector2 MiddleButtonPlace{180.0f, ButtonRow};
    static inline const VantorEngine::Vector2 RightButtonPlace{263.0f, ButtonRow};

    // An invisible button over a place that reacts to the pointer.
    static constexpr Picture HotSpot{"interface\\empty_button.tga", "32bit"};

    // Check boxes, sliders with their thumb, arrows, the name entry's box and
    // the frames behind a list's chosen row.
    static constexpr Picture CheckBox{"interface\\mainmenu\\options_check_box.jpg",
                                      "interface\\mainmenu\\options_check_box_alpha.jpg"};
    static inline const VantorEngine::Vector2 CheckBoxSize{32.0f, 32.0f};
    static constexpr Picture Slider{"interface\\mainmenu\\options_slider.jpg",
                                    "interface\\mainmenu\\options_slider_alpha.jpg"};
    static constexpr Picture SliderThumb{"interface\\mainmenu\\options_slider_toddler.jpg",
                                         "interface\\mainmenu\\options_slider_toddler_alpha.jpg"};
    static inline const VantorEngine::Vector2 SliderSize{256.0f, 32.0f};
    // The thumb runs along the track from its start to its end.
    static inline const VantorEngine::Vector2 SliderTrackStart{0.0f, 0.0f};
    static inline const VantorEngine::Vector2 SliderTrackEnd{226.0f, 0.0f};
    static inline const VantorEngine::Vector2 SliderThumbSize{32.0f, 32.0f};
    static constexpr Picture LeftArrow{"interface\\mainmenu\\options_arrow_left.jpg",
                                       "interface\\mainmenu\\options_arrow_left_alpha.jpg"};
    static constexpr Picture RightArrow{"interface\\mainmenu\\options_arrow_right.jpg",
                                        "interface\\mainmenu\\options_arrow_right_alpha.jpg"};
    static constexpr Picture EditBox{"interface\\mainmenu\\edit_box.jpg", "interface\\mainmenu\\edit_box_alpha.jpg"};
    static constexpr Picture HighScoresRow{"interface\\mainmenu\\high_scores_frame.jpg",
                                           "interface\\mainmenu\\high_scores_frame_alpha.jpg"};
    static constexpr Picture ActiveProfileRow{"interface\\mainmenu\\active_profile_frame.jpg",
                                              "interface\\mainmenu\\active_profile_frame_alpha.jpg"};
    static inline const VantorEngine::Vector2 RowFrameSize{512.0f, 32.0f};
};

} // namespace Corvalid
