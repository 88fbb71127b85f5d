#pragma once

// The form controls shared by the login, password recovery, booking and contact screens: the form text field
// and its input overlay, the check box, the error tooltip and the form check, the e-mail address rule, the
// submit button with its loading state and the message line.
#include "app/shared/inc_utils_check.h"
#include "app/shared/inc_utils_controls.h"
#include "app/shared/inc_utils_email.h"
#include "app/shared/inc_utils_field.h"
#include "app/shared/inc_utils_overlay.h"
