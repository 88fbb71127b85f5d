#pragma once

// The form controls shared by the login, password recovery, booking and contact screens: the form text field
// and its input overlay, the check box, the error tooltip and the form check, the e-mail address rule, the
// submit button with its loading state and the message line.
#include "app/forms/email_rule.h"
#include "app/forms/form_check.h"
#include "app/forms/form_controls.h"
#include "app/forms/input_overlay.h"
#include "app/forms/text_field.h"
