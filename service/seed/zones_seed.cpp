#include "service/seed/seed_data.h"

namespace svc::seed {

// The eleven zones in which estates lie (id 0, "all zones", is only a search choice), with the
// centre around which their estates are placed on the map.
std::vector<ZoneSeed> zoneSeeds() {
    return {
        {6, "Fontana di Trevi", "Trevi Fountain", 41.9009, 12.4833},
        {2, "Piazza Navona", "Piazza Navona", 41.8992, 12.4731},
        {5, "Piazza di Spagna", "Spanish steps", 41.9057, 12.4823},
        {1, "San Pietro", "Saint Peter", 41.9038, 12.4620},
        {4, "Colosseo", "Colosseum", 41.8902, 12.4922},
        {3, "Trastevere", "Trastevere area", 41.8894, 12.4700},
        {17, "Parioli", "Rome Parioli", 41.9230, 12.4980},
        {18, "Termini", "Termini station", 41.9010, 12.5010},
        {16, "Campo de'Fiori", "Campo de'Fiori", 41.8956, 12.4722},
        {9, "Colosseo - Olmata", "Colosseum - Olmata", 41.8968, 12.4975},
        {19, "Altre zone", "Other zones", 41.8800, 12.4780},
    };
}

} // namespace svc::seed
