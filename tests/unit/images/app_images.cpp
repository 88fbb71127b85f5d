/*
 * Builds the list of image files the app is expected to have, each with a width, a height and a
 * short description. Names written out in full come first, followed by names assembled from a
 * language code, a rating, a sort key, a tab or a check box state. Both steps append to one
 * vector, which is returned by value. The code here just produces the list and opens no image.
 */
#include "tests/unit/images/app_images.h"

#include <array>

namespace imagecheck {
namespace {

// The language codes of the language table, in picker order.
constexpr std::array<const char*, 10> languageCodes{"it", "en", "es", "fr", "de",
                                                    "ru", "nl", "ja", "pt", "fi"};

void addFixedImages(std::vector<ExpectedImage>& out) {
    // Pressed and active variants are listed with the same size as their plain counterparts. The
    // login button's pair does not share a stem: img_head_omino1.png goes with
    // img_head_login_active.png.
    const std::vector<ExpectedImage> fixed{
        {"img_splash_bg.png", 1542, 963, "splash background"},
        {"img_splash_logo.png", 504, 233, "splash logo"},
        {"img_bg_main.png", 722, 962, "main background"},
        {"img_bg_head.png", 640, 166, "header background"},
        {"img_head_logo.png", 287, 133, "header logo"},
        {"img_head_favoriteadd.png", 76, 73, "header favourites button"},
        {"img_head_favoriteadd_active.png", 76, 73, "header favourites button, active"},
        {"img_evidenzia_contatti.png", 92, 270, "contact highlight"},
        {"img_head_mail.png", 81, 59, "header contact button"},
        {"img_head_mail_active.png", 81, 59, "header contact button, active"},
        {"img_head_omino1.png", 67, 79, "header login button"},
        {"img_head_login_active.png", 67, 79, "header login button, active"},
        {"lang_sel_bg.png", 90, 50, "current-language button"},
        {"lang_sel_bg_hov.png", 90, 50, "current-language button, pressed"},
        {"langs_bg.png", 633, 164, "language picker panel"},
        {"lang_close.png", 38, 37, "language picker close button"},
        {"img_datebg.png", 648, 62, "date strip"},
        {"img_btnbackdet.png", 85, 85, "back button"},
        {"img_btnbackdethov.png", 85, 85, "back button, pressed"},
        {"img_btn_griggio.png", 400, 46, "grey button"},
        {"img_btn_griggio_hov.png", 400, 46, "grey button, pressed"},
        {"img_btnaddtofav.png", 80, 67, "add-to-favourites button"},
        {"img_btnaddtofavhov.png", 80, 67, "add-to-favourites button, pressed"},
        {"img_frecciaaddfav.png", 41, 52, "add-to-favourites arrow"},
        {"img_ico_ordina_default.png", 0, 0, "sort icon, no order"},
        {"loading.png", 200, 200, "loading indicator"},
        {"img_loading_imglista.png", 0, 0, "thumbnail placeholder"},
        {"light_cal.png", 0, 0, "first-visit glow"},
        {"img_lineazone.png", 654, 12, "estate header separator"},
        {"btn_big.png", 655, 121, "book-now button"},
        {"btn_big_hov.png", 655, 121, "book-now button, pressed"},
        {"img_totalpricebg.png", 0, 0, "total bar and section title bar"},
        {"img_slide_apt_sx.png", 0, 0, "previous-estate arrow"},
        {"img_slide_apt_dx.png", 0, 0, "next-estate arrow"},
        {"img_mask-scroll.png", 640, 960, "list scroll mask"},
        {"img_mask_apt_dett_center.png", 640, 410, "estate scroll area mask"},
    };
    // Appends, so whatever the caller already collected stays in front.
    out.insert(out.end(), fixed.begin(), fixed.end());
}

// Adds 51 entries: 20 for languages, 11 for ratings, 6 for sorting, 12 for tabs and 2 for check
// boxes. Adding a language code therefore adds two expected files.
void addBuiltNames(std::vector<ExpectedImage>& out) {
    for (const char* code : languageCodes) {
        // The std::string is needed because two character pointers cannot be added. For "it" the
        // names are img_flag_it.png and img_lbl_selectcheckindate-it.png, with an underscore in
        // one and a hyphen in the other.
        out.push_back({std::string("img_flag_") + code + ".png", 71, 52, "flag"});
        out.push_back({std::string("img_lbl_selectcheckindate-") + code + ".png", 0, 0, "date screen title"});
    }
    // Both ends are included, giving eleven files from img_stellina_voto0.png to
    // img_stellina_voto10.png, without zero padding.
    for (int rating = 0; rating <= 10; ++rating) {
        out.push_back({"img_stellina_voto" + std::to_string(rating) + ".png", 130, 28, "rating stars"});
    }
    // The parts are Italian, as in the file names: price ascending is
    // img_ico_ordina_prezzo-crescente.png. The icon for no order has no direction and so stands in
    // the fixed table.
    for (const char* key : {"nome", "prezzo", "voto"}) {
        for (const char* direction : {"crescente", "decrescente"}) {
            out.push_back(
                {std::string("img_ico_ordina_") + key + "-" + direction + ".png", 0, 0, "sort icon"});
        }
    }
    for (const char* tab : {"info", "prices", "photos", "map", "guestbook", "video"}) {
        out.push_back({std::string("img_apt_btn_") + tab + ".png", 88, 53, "estate footer tab"});
        // The pressed variant puts _hov before the extension, as in img_apt_btn_map_hov.png, and
        // has the same size.
        out.push_back({std::string("img_apt_btn_") + tab + "_hov.png", 88, 53, "estate footer tab, pressed"});
    }
    for (const char* state : {"ok", "no"}) {
        out.push_back({std::string("img_check_") + state + ".png", 46, 46, "check box"});
    }
}

} // namespace

// Each call builds a fresh list, fixed names first, so a caller may change its copy freely.
std::vector<ExpectedImage> expectedAppImages() {
    std::vector<ExpectedImage> images;
    addFixedImages(images);
    addBuiltNames(images);
    return images;
}

} // namespace imagecheck
