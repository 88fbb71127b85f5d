#pragma once
#include "app/forms/forms.h"
#include "app/request_frame.h"
#include "screens/account/form_screen.h"

#include <string>
#include <vector>

// The personal data that the booking screen's guest form and the contact form both ask for: first name,
// surname, e-mail twice, country and phone, one row each.
namespace app::account {

struct GuestForm {
    FormRow name;
    FormRow surname;
    FormRow email;
    FormRow confirmation;
    FormRow country;
    FormRow phone;
};

// The six rows from `top` at the row step; each overlay title is its caption's label. `firstText` is the
// first field's initial text (the contact form starts it from a style value). Returns the lower edge of the
// last row.
float drawGuestForm(eng::Group& screen, GuestForm& form, float top, const FormEditCallback& onEdit,
                    const std::string& firstText = {});

// The checks in order: first name, surname, the e-mail group, country, phone.
void addGuestChecks(FormCheck& check, const GuestForm& form);

// The guest's fields as the service wants them: client_loc_country, client_contact_email, client_name_full
// (first name, one space, surname), client_contact_phone_mobile, all exactly as typed. The confirmation is
// never sent.
std::vector<FormField> guestFields(const GuestForm& form);

} // namespace app::account
