#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

// A native-style modal alert drawn above everything (the stage's overlay layer): the screen dimmed, a rounded
// white panel with title, message and buttons. Touches reach nothing else while it shows, and it takes the
// keyboard focus away. The completion gets the index of the pressed button (0-based); no buttons means one
// "OK". Automation presses a button by its caption (`alert "BUTTON"`, Engine::pressAlertButton). An alert
// shown over another one is answered first; the one below is then the active one again.
void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               std::function<void(size_t buttonIndex)> onDone);
bool alertVisible();

} // namespace eng
