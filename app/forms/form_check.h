#pragma once
#include "app/forms/text_field.h"
#include "engine/display/geometry.h"
#include "engine/display/group.h"
#include "engine/display/text.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// ---- Error tooltip ----

namespace errorTooltip {

inline constexpr float height{80};
inline constexpr float fontSize{28};
inline constexpr float textOffsetY{10};
inline constexpr float textMaxWidth{eng::canvasWidth - 50};

// The tooltip shown, or empty.
eng::GroupRef shown();
// Shows a new tooltip across the screen whose vertical middle lies at y (the screen's units), above
// everything drawn on it so far, and keeps it in errorTooltip::shown. A tooltip already shown stays: the form
// check removes it before each run. The form check shows it on the failing field's screen.
void show(eng::Group& screen, const std::string& message, float y);
// Removes the tooltip shown and empties errorTooltip::shown.
void hide();

} // namespace errorTooltip

// ---- Form check ----

inline constexpr eng::Color captionNormalColour{51, 51, 102, 255};
inline constexpr eng::Color captionErrorColour{255, 0, 0, 255};

// A field under test and the caption that turns red when it fails.
struct CheckedField {
    std::weak_ptr<FormTextField> field;
    std::weak_ptr<eng::Text> caption;
};

// One form screen's check: its steps in screen order. Each run gives the captions of the step under test
// their normal colour first; at the first failing test it shows the tooltip under the failing field, colours
// that field's caption red and stops; the captions after it keep the colour they had.
class FormCheck {
public:
    // Fails when the text is absent or nothing but white space (label mobileRequiredField).
    void required(CheckedField field);
    // Fails when isValidEmailAddress refuses the text (label mobileInvalidEmailFormat).
    void emailFormat(CheckedField field);
    // The booking and contact forms' e-mail group as one step: both captions back to normal, then required,
    // e-mail format and the confirmation (the two texts compared exactly; label mobileEmailConfirmError, the
    // tooltip under the confirmation field, whose caption turns red).
    void emailGroup(CheckedField email, CheckedField confirmation);

    // Marks the form as tried, removes a tooltip shown, runs the steps; true when every test passes.
    bool run();
    // The live re-check (what formInputCallback does): runs only once the form has been tried.
    void recheck();
    bool tried() const { return tried_; }

private:
    enum class Test { Required, EmailFormat, Confirmation };
    struct Probe {
        Test test;
        CheckedField subject;               // whose caption turns red and under whose text the tooltip goes
        std::weak_ptr<FormTextField> other; // the e-mail field a confirmation is compared with
    };
    struct Step {
        std::vector<std::weak_ptr<eng::Text>> captions;
        std::vector<Probe> probes;
    };
    std::vector<Step> steps_;
    bool tried_{false};

    static bool passes(const Probe& probe);
    static std::string messageOf(Test test);
    static void report(const Probe& probe);
};

} // namespace app
