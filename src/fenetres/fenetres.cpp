#include "fenetres/fenetres.h"

#include "fenetres/fenetre_configuration.h"
#include "fenetres/fenetre_configuration_groupes.h"
#include "fenetres/fenetre_detail_tour.h"
#include "fenetres/fenetre_fin_manche.h"
#include "fenetres/fenetre_insere_dossard.h"
#include "fenetres/fenetre_logo.h"
#include "fenetres/fenetre_modif_dossard.h"
#include "fenetres/fenetre_modif_info_pilote.h"
#include "fenetres/fenetre_reprise_course.h"
#include "fenetres/fenetre_sprint.h"

#include <QFont>
#include <QtGlobal>

static void initialiser_ressources() {
    // The resources live in a static library: register them explicitly.
    Q_INIT_RESOURCE(ressources);
}

// The forms name the fonts of the workstation the program was designed on; where they are
// missing, close free fonts stand in for them rather than whatever the system picks.
static void installer_polices_de_remplacement() {
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitutions(QStringLiteral("Terminal"),
                               {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
}

Fenetres::Fenetres() = default;

Fenetres::~Fenetres() {
    // Reverse order of creation.
    Fenetre_modif_info_pilote.reset();
    fenetre_detail_tour.reset();
    fenetre_insere_dossard.reset();
    Fenetre_fin_manche.reset();
    Fenetre_configuration_groupes.reset();
    Fenetre_reprise_course.reset();
    Fenetre_Configuration.reset();
    Fenetre_modif_dossard.reset();
    Fenetre_Logo.reset();
    Fenetre_Sprint.reset();
}

std::unique_ptr<Fenetres> creer_fenetres(Plateforme& plateforme, SessionCourse& session) {
    initialiser_ressources();
    installer_polices_de_remplacement();
    auto f = std::make_unique<Fenetres>();
    f->Fenetre_Sprint = std::make_unique<TFenetre_Sprint>(plateforme, *f, session);
    // The other windows are dialogs of the race window: shown over it, and when one closes the
    // race window is active again, with the keyboard focus where it was (the bib entry).
    QWidget* const principale = f->Fenetre_Sprint.get();
    f->Fenetre_Logo = std::make_unique<TFenetre_Logo>(principale);
    f->Fenetre_modif_dossard = std::make_unique<TFenetre_modif_dossard>(plateforme, principale);
    f->Fenetre_Configuration = std::make_unique<TFenetre_Configuration>(plateforme, *f, principale);
    f->Fenetre_reprise_course = std::make_unique<TFenetre_reprise_course>(plateforme, principale);
    f->Fenetre_configuration_groupes = std::make_unique<TFenetre_configuration_groupes>(plateforme, principale);
    f->Fenetre_fin_manche = std::make_unique<TFenetre_fin_manche>(principale);
    f->fenetre_insere_dossard = std::make_unique<Tfenetre_insere_dossard>(plateforme, principale);
    f->fenetre_detail_tour = std::make_unique<Tfenetre_detail_tour>(principale);
    f->Fenetre_modif_info_pilote = std::make_unique<TFenetre_modif_info_pilote>(plateforme, principale);
    return f;
}
