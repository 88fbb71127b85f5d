/*
 * Draws the six guest rows, registers their checks and collects their values for sending. The
 * GuestForm carries the rows between these steps, so drawGuestForm has to fill it before
 * addGuestChecks takes its fields and captions.
 */
#include "screens/account/guest_form.h"

#include "app/app_context.h"

namespace app::account {
namespace {

FormRow drawLabelRow(eng::Group& screen, const char* labelId, float top, const FormEditCallback& onEdit,
                     const std::string& initialText = {}) {
    // One label serves twice: with a colon as the caption beside the field, and bare as the
    // field's title.
    const std::string label = ctx().label(labelId);
    return drawFormRow(screen, label + ":", label, top, onEdit, initialText);
}

std::string textOf(const FormRow& row) {
    // A row that was never drawn has no field and reads as empty text.
    return row.field ? row.field->text() : std::string{};
}

} // namespace

float drawGuestForm(eng::Group& screen, GuestForm& form, float top, const FormEditCallback& onEdit,
                    const std::string& firstText) {
    const float step = formRowStep();
    form.name = drawLabelRow(screen, "lblName", top, onEdit, firstText);
    form.surname = drawLabelRow(screen, "lblSurname", top + step, onEdit);
    form.email = drawLabelRow(screen, "mobileFormEmail", top + 2 * step, onEdit);
    form.confirmation = drawLabelRow(screen, "mobileFormEmailConfirm", top + 3 * step, onEdit);
    form.country = drawLabelRow(screen, "reqLocation", top + 4 * step, onEdit);
    form.phone = drawLabelRow(screen, "reqPhoneNumber", top + 5 * step, onEdit);
    // The last row starts five steps down and adds just its field height, so the padding between
    // rows is not counted below it.
    return top + 5 * step + formFieldHeight();
}

void addGuestChecks(FormCheck& check, const GuestForm& form) {
    check.required(form.name.checked());
    check.required(form.surname.checked());
    check.emailGroup(form.email.checked(), form.confirmation.checked());
    check.required(form.country.checked());
    check.required(form.phone.checked());
}

std::vector<FormField> guestFields(const GuestForm& form) {
    return {{"client_loc_country", textOf(form.country)},
            {"client_contact_email", textOf(form.email)},
            {"client_name_full", textOf(form.name) + " " + textOf(form.surname)},
            {"client_contact_phone_mobile", textOf(form.phone)}};
}

} // namespace app::account
