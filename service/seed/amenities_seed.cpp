/*
 * Holds the fixed list of amenities for the seed data, each an icon file name paired with an
 * English label. The list is handed out by reference and never changes while the program runs.
 */
#include "service/seed/seed_data.h"

namespace svc::seed {

const std::vector<AmenitySeed>& amenityCatalogue() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The language makes this first construction safe when several threads call at
    // once.
    static const std::vector<AmenitySeed> catalogue{
        {"img_srv_wifi.png", "Wi-Fi"},
        {"img_srv_aria_condizionata.png", "Air conditioning"},
        {"img_srv_ascensore.png", "Lift"},
        {"img_srv_cucina.png", "Kitchen"},
        {"img_srv_lavatrice.png", "Washing machine"},
        {"img_srv_tv.png", "Television"},
        {"img_srv_riscaldamento.png", "Heating"},
        {"img_srv_balcone.png", "Balcony"},
        {"img_srv_terrazza.png", "Terrace"},
        {"img_srv_parcheggio.png", "Parking"},
        {"img_srv_animali.png", "Pets allowed"},
        {"img_srv_non_fumatori.png", "Non-smoking"},
        {"img_srv_lavastoviglie.png", "Dishwasher"},
        {"img_srv_asciugacapelli.png", "Hair dryer"},
        {"img_srv_cassaforte.png", "Safe"},
        {"img_srv_culla.png", "Cot"},
        {"img_srv_ferro_stiro.png", "Iron"},
        {"img_srv_macchina_caffe.png", "Coffee machine"},
        {"img_srv_vista.png", "View"},
        {"img_srv_accesso_disabili.png", "Step-free access"},
        {"img_srv_microonde.png", "Microwave"},
        {"img_srv_frigorifero.png", "Fridge"},
    };
    return catalogue;
}

} // namespace svc::seed
