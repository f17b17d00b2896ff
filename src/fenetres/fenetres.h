#pragma once

#include <memory>

class Plateforme;
class SessionCourse;
class TFenetre_Sprint;
class TFenetre_Logo;
class TFenetre_modif_dossard;
class TFenetre_Configuration;
class TFenetre_reprise_course;
class TFenetre_configuration_groupes;
class TFenetre_fin_manche;
class Tfenetre_insere_dossard;
class Tfenetre_detail_tour;
class TFenetre_modif_info_pilote;

// The program's ten windows. Each exists once for the whole run; they are created in this
// order (the race window first: it is the main window) and destroyed in the reverse order.
struct Fenetres {
    Fenetres();
    ~Fenetres();

    std::unique_ptr<TFenetre_Sprint> Fenetre_Sprint;
    std::unique_ptr<TFenetre_Logo> Fenetre_Logo;
    std::unique_ptr<TFenetre_modif_dossard> Fenetre_modif_dossard;
    std::unique_ptr<TFenetre_Configuration> Fenetre_Configuration;
    std::unique_ptr<TFenetre_reprise_course> Fenetre_reprise_course;
    std::unique_ptr<TFenetre_configuration_groupes> Fenetre_configuration_groupes;
    std::unique_ptr<TFenetre_fin_manche> Fenetre_fin_manche;
    std::unique_ptr<Tfenetre_insere_dossard> fenetre_insere_dossard;
    std::unique_ptr<Tfenetre_detail_tour> fenetre_detail_tour;
    std::unique_ptr<TFenetre_modif_info_pilote> Fenetre_modif_info_pilote;
};

// Creates the ten windows in order, all hidden; the caller shows the race window.
std::unique_ptr<Fenetres> creer_fenetres(Plateforme& plateforme, SessionCourse& session);
