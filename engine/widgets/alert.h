#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

// A native-style modal alert drawn above everything (the stage's overlay layer): title, message and buttons.
// Touches reach nothing else while it shows. The completion gets the index of the pressed button (0-based).
// Automation presses a button by its caption (`alert "BUTTON"`).
void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               std::function<void(size_t buttonIndex)> onDone);
bool alertVisible();

} // namespace eng
