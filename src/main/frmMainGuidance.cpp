// First-use guidance: set-up hints for an empty hierarchy and tutorial
// offers that a stop-asking answer silences with a placeholder row.
#include "main/frmMain.h"
#include "db/ResumeNext.h"

#include "core/Logs.h"
#include "core/modCommon.h"
#include "db/DaoError.h"
#include "main/FirstUseData.h"
#include "main/HelpPages.h"
#include "main/MainWindowHooks.h"
#include "main/MenuCommands.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QLabel>
#include <QStringList>
#include <optional>

using namespace modCommon;
using mainwin::FirstUseCheck;

namespace {

// Guides a new user by counting what the database holds and offering help where a count is zero.
// DoesUserNeedTraining walks through the levels of the hierarchy in order, and a declined set-up
// hint ends the guidance; after that come the tutorial offers that fit the user's rights.
// ShowSetUpHint and MakeOffer put the texts on screen, in the language of the moment. Flags such
// as gblnOutlineMessage act as extra arguments to the dialogs, so they are set just before a call
// and cleared after it. DoesUserKnowAboutTimeBank makes one offer inside a connection that is
// already open.
const QString kBreak = QStringLiteral("\r\n");

// An empty string in the list becomes a blank line in the message.
QString Lines(const QStringList& lines) { return lines.join(kBreak); }

// A level of the hierarchy an empty database lacks: its name in the
// plural (both languages), one of it (in French with its article) for the
// warning, the line that introduces it, its help item and its window.
struct SetUpHint {
    // Says which count decides on the hint; the hint is shown only when that count is zero.
    FirstUseCheck check;
    const char* pluralEn;
    const char* pluralFr;
    const char* oneEn;
    const char* oneFr;
    const char* lineEn;
    const char* lineFr;
    const char* helpItem;
    // A pointer to a member of Hooks, not a hook itself. ShowSetUpHint applies it to hooks() at
    // the moment of use, so a hook set after this table was built is still found.
    mainwin::Hooks::Step mainwin::Hooks::*window;
};

// The order is that of the hierarchy and DoesUserNeedTraining follows it, so organizations come
// before departments and departments before employees. The optional group level has no entry.
const SetUpHint kSetUpHints[] = {
    {FirstUseCheck::Organizations, "organizations", "organisations", "organization", "une organisation",
     "Before you can start using this software to record absences, you must first set up the structure of "
     "your business or institution starting with your organization(s). If you want, our on-line tutorial "
     "can walk you through this process.",
     "Avant que vous ne puissiez enregistrer des absences dans ce logiciel, vous devrez d'abord y définir "
     "la structure de votre entreprise en commençant par la création de votre(vos) organisation(s). Si "
     "vous le voulez, TALLYRA peut ouvrir pour vous notre manuel d'aide en ligne, lequel vous expliquera "
     "la démarche à suivre.",
     "mnuHelpBasic_Organizations", &mainwin::Hooks::organizations},
    {FirstUseCheck::Departments, "departments", "départements", "department", "un département",
     "Before you can start using this software to record absences, you must first create at least one "
     "DEPARTMENT. If you want, our on-line tutorial can walk you through this process.",
     "Avant que vous ne puissiez enregistrer des absences dans ce logiciel, vous devrez d'abord créer au "
     "moins un DÉPARTEMENT. Si vous le voulez, TALLYRA peut ouvrir pour vous notre manuel d'aide en "
     "ligne, lequel vous expliquera la démarche à suivre.",
     "mnuHelpBasic_Departments", &mainwin::Hooks::departments},
    {FirstUseCheck::Employees, "employees", "employés", "employee", "un(e) employé(e)",
     "Before you can start using this software to record absences, you must first create at least one "
     "EMPLOYEE. If you want, our on-line tutorial can walk you through this process.",
     "Avant que vous ne puissiez enregistrer des absences dans ce logiciel, vous devrez d'abord créer au "
     "moins un(e) EMPLOYÉ(E). Si vous le voulez, TALLYRA peut ouvrir pour vous notre manuel d'aide en "
     "ligne, lequel vous expliquera la démarche à suivre.",
     "mnuHelpBasic_Employees", &mainwin::Hooks::employees},
};

// The sentences of a hint around its level's name.
QString HintTitle(const SetUpHint& h) {
    // The translated pattern is chosen first and the translated level name then replaces %1. For
    // departments in English this gives "Identifying your departments:".
    return Tr("INITIAL CONFIGURATION  -  Identifying your %1:", "CONFIGURATION INITIALE  -  Liste des %1:")
        .arg(Tr(h.pluralEn, h.pluralFr));
}
QString HintButton(const SetUpHint& h) {
    return Tr("Open %1 creation program", "Ouvrir module de création des %1").arg(Tr(h.pluralEn, h.pluralFr));
}
QString HintQuestion(const SetUpHint& h) {
    return Tr("Do you wish to proceed with the creation of your list of %1?",
              "Souhaitez-vous procéder à la création de la liste de vos %1?")
        .arg(Tr(h.pluralEn, h.pluralFr));
}
QString HintWarning(const SetUpHint& h) {
    // Uses the singular form. The French name brings its own article, as in "un département",
    // because the article depends on the gender; the English pattern has "one" built in.
    return Tr("You will not be able to start using TALLYRA until you have created at least one %1!",
              "Vous ne pourrez commencer à utiliser TALLYRA tant et aussi longtemps que vous n'aurez pas créé au "
              "moins %1!")
        .arg(Tr(h.oneEn, h.oneFr));
}

QString SetUpText(const SetUpHint& h) {
    // Only the line in the middle differs from level to level. A change to the text around it must
    // be made in both branches.
    if (gblnEnglish == -1)
        return Lines({"TALLYRA supports a four level hierarchy:", "", " - Organization level (also called division level)",
                      " - Department level", " - Group level (optional)", " - Employee level", "",
                      QString::fromUtf8(h.lineEn), "", "Please select one of the following options..."});
    return Lines({QString::fromUtf8("TALLYRA supporte une hiérarchie à quatre niveaux:"), "",
                  QString::fromUtf8(" - Niveau de l'organisation (également appelé niveau de la division)"),
                  QString::fromUtf8(" - Niveau départemental"), QString::fromUtf8(" - Niveau du groupe (facultatif)"),
                  QString::fromUtf8(" - Niveau de l'employé"), "", QString::fromUtf8(h.lineFr), "",
                  QString::fromUtf8("Veuillez sélectionner l'une des options suivantes...")});
}

struct Offer {
    // Used twice: its count decides whether the offer is made, and it tells WritePlaceholder what
    // to silence.
    FirstUseCheck check;
    QString title;
    QString text;
    QString page;        // a page of the tutorial, or empty for the Help item below
    QString helpItem;
    // Copied into gblnOutlineMessage while the offer is on screen. Offers that leave it out get
    // false.
    bool outline = false;
};

Offer CategoriesOffer() {
    return {FirstUseCheck::Categories,
            Tr("CREATING YOUR OWN CATEGORIES OF ATTENDANCE", "CRÉER VOS PROPRES CATÉGORIES D'ABSENTÉISME"),
            Lines({Tr("To this day, you have not created a single category of attendance (sabbatical leave, maternity "
                      "leave, etc.) in TALLYRA. If you want, our on-line tutorial can teach you how to create, modify or "
                      "deactivate a category of attendance.",
                      "Vous n'avez, à ce jour, créé aucune catégorie d'absentéisme (congé sabbatique, congé maternité, "
                      "etc.) dans TALLYRA. Si vous le voulez, notre manuel d'aide en ligne peut vous enseigner comment "
                      "créer, modifier ou désactiver une catégorie d'absentéisme."),
                   "",
                   Tr("Do you wish to open our on-line tutorial and learn how to create, modify or deactivate a category "
                      "of attendance in TALLYRA?",
                      "Souhaitez-vous ouvrir notre manuel d'aide en ligne afin d'y apprendre comment gérer les "
                      "catégories d'absentéisme?")}),
            "chapitre04.html", {}};
}

Offer HolidaysOffer() {
    QStringList lines;
    // The lines are broken by hand, and the continuation lines of the numbered reasons start with
    // five spaces to stay aligned under their text. Keep both when editing.
    if (gblnEnglish == -1)
        lines = {"To this day, you have not created a single statutory holiday (Christmas, Easter, etc.) in TALLYRA.", "",
                 "There are three reasons why we recommand you take the time to identify your statutory holidays:",
                 " 1) Statutory holidays are displayed graphically on the calendar",
                 " 2) If you try to record an absence on a statutory holiday by mistake,",
                 "     TALLYRA will give you a warning message",
                 " 3) When using the program that lets you create multiple CONSECUTIVE",
                 "     absences by specifying a start date and an end date, TALLYRA will",
                 "     know which days are statutory holidays and will not create any absences", "     on those days.",
                 "",
                 "If you want, our on-line tutorial can teach you how to update your list of statutory holidays.", "",
                 "Do you wish to open our on-line tutorial and learn how to update your list of statutory holidays in "
                 "TALLYRA?"};
    else
        for (const char* l :
             {"Vous n'avez, à ce jour, identifié aucun de vos congés fériés (Noël, Pâques etc.) dans TALLYRA.", "",
              "Bien que vous ne soyiez pas tenu(e) d'identifier vos congés fériés dans TALLYRA, nous vous recommandons "
              "tout de même de le faire pour trois raisons:",
              " 1) Les congés fériés sont affichés graphiquement sur le calendrier",
              " 2) Si, par erreur, vous tentez d'enregistrer une absence un jour",
              "     de congé, TALLYRA vous affichera un avertissement",
              " 3) Lorsque vous utiliserez le programme qui vous permet de créer",
              "     plusieurs absences CONSÉCUTIVES en spécifiant une date de début",
              "     et une date de fin, TALLYRA n'enregistrera aucune absence aux dates",
              "     qui seront des congés fériés.", "",
              "Si vous le voulez, notre manuel d'aide en ligne peut vous enseigner comment mettre à jour la liste de "
              "vos congés fériés.",
              "",
              "Souhaitez-vous ouvrir notre manuel d'aide en ligne afin d'y apprendre comment gérer vos congés fériés?"})
            lines << QString::fromUtf8(l);
    // The empty braces leave helpItem empty, so a Yes opens the page; the last value turns the
    // outline flag on.
    return {FirstUseCheck::Holidays, Tr("IDENTIFYING YOUR STATUTORY HOLIDAYS", "IDENTIFIER VOS CONGÉS FÉRIÉS"),
            Lines(lines), "chapitre07.html", {}, true};
}

Offer EntitlementsOffer() {
    return {FirstUseCheck::Entitlements,
            Tr("MANAGING YOUR EMPLOYEES' ANNUAL ENTITLEMENTS", "GÉRER LE TEMPS ALLOUÉ ANNUELLEMENT À VOS EMPLOYÉS"),
            Lines({Tr("To this day, you have not used the module which lets you manage and update your employees' "
                      "annual entitlements (vacation entitlement, sick days entitlement, etc.)",
                      "Vous n'avez, à ce jour, jamais utilisé le module de gestion du temps alloué annuellement de "
                      "TALLYRA. Il s'agit du module qui vous permet de spécifier, par exemple, à combien de jours de "
                      "vacances tel ou tel employé(e) a droit."),
                   "",
                   Tr("If you want, our on-line tutorial can teach you how to manage your employees annual entitlements.",
                      "Si vous le voulez, notre manuel d'aide en ligne peut vous enseigner comment utiliser le module "
                      "de gestion du temps alloué annuellement."),
                   "",
                   Tr("Do you wish to open our on-line tutorial and learn how to use the entitlements module of TALLYRA?",
                      "Souhaitez-vous ouvrir notre manuel d'aide en ligne afin d'y apprendre comment gérer le temps "
                      "alloué annuellement à vos employés?")}),
            "chapitre05.html", {}, true};
}

Offer AttendanceOffer() {
    return {FirstUseCheck::AttendanceRecords,
            Tr("RECORDING ABSENCES WITH TALLYRA", "COMMENT ENREGISTRER DES ABSENCES À L'AIDE DE TALLYRA"),
            Lines({Tr("To this day, you have not entered a single attendance record in TALLYRA. If you want, our on-line "
                      "tutorial can teach you how easy it is to record, modify or remove absences with TALLYRA.",
                      "Vous n'avez, à ce jour, enregistré aucune absence dans TALLYRA. Si vous le voulez, notre manuel "
                      "d'aide en ligne peut vous enseigner comment enregistrer, modifier ou supprimer des absences."),
                   "",
                   Tr("Do you wish to open our on-line tutorial and learn how to add, modify or remove absences in "
                      "TALLYRA?",
                      "Souhaitez-vous ouvrir notre manuel d'aide en ligne afin d'y apprendre comment gérer les "
                      "absences?")}),
            "chapitre08.html", {}};
}

Offer RequestsOffer() {
    // The one offer here with an empty page and a help item instead, so a Yes runs a menu command
    // rather than opening a tutorial page.
    return {FirstUseCheck::Requests,
            Tr("SUBMITTING A REQUEST FOR LEAVE WITH TALLYRA", "SOUMETTRE UNE DEMANDE DE CONGÉ À L'AIDE DE TALLYRA"),
            Lines({Tr("To this day, you have not submitted a single request for leave in TALLYRA. If you want, our "
                      "on-line tutorial can teach you how this process works.",
                      "Vous n'avez, à ce jour, soumis aucune demande de congé dans TALLYRA. Si vous le voulez, notre "
                      "manuel d'aide en ligne peut vous enseigner comment cette procédure fonctionne."),
                   "",
                   Tr("Do you wish to open our on-line tutorial and learn how to submit a request for leave in TALLYRA?",
                      "Souhaitez-vous ouvrir notre manuel d'aide en ligne afin d'y apprendre comment soumettre une "
                      "demande de congé?")}),
            {}, "mnuHelpHowDoI_AttendanceSubmit"};
}

Offer TimeBankOffer(const QString& category) {
    // The category name goes between two translated pieces: the first ends with an opening
    // parenthesis and the second starts with the closing one. The name appears exactly as the
    // caller passes it.
    return {FirstUseCheck::TimeBank, Tr("MANAGING EMPLOYEE TIME BANKS", "GESTION DES BANQUES DE TEMPS"),
            Lines({Tr("The category of attendance you just selected (", "La catégorie que vous venez de sélectionner (") +
                       category +
                       Tr(") is one of the four categories reserved by TALLYRA to manage «time banks». To this day, "
                          "you have not used any of these four categories.",
                          ") est l'une des quatre catégories réservées par TALLYRA pour gérer les banques de temps. "
                          "Vous n'avez, à ce jour, utilisé aucune de ces quatre catégories."),
                   "",
                   Tr("Do you wish to open our on-line tutorial and learn how TALLYRA manages time banks?",
                      "Souhaitez-vous ouvrir notre manuel d'aide en ligne afin d'y apprendre comment TALLYRA gère les "
                      "banques de temps?")}),
            "chapitre10.html", {}};
}

} // namespace

namespace mainwin {

// The count of one check in a connection of its own; none when it cannot be
// read (logged): a failed count is no reason to show a hint.
std::optional<qint64> GuidanceCount(frmMain& main, FirstUseCheck check, bool ownConnection) {
    try {
        // With ownConnection false the caller's connection is used and left open. With true it is
        // released right after the count, before any dialog waits for the user.
        if (ownConnection) main.ConnectToDatabase();
        const qint64 count = CountFor(main.datAbsence.database(), check);
        if (ownConnection) main.DisconnectFromDatabase();
        return count;
    } catch (const dao::DaoError& e) {
        // The entry carries the name DoesUserNeedTraining even when the count was asked for by
        // DoesUserKnowAboutTimeBank.
        ResumeNext().PassOver([&] {
            LogError(e.number(), e.description(), QStringLiteral("frmMain"), QStringLiteral("DoesUserNeedTraining"), {},
                     CurrentMoment());
        });
        // Callers test that a value is present before comparing it with 0, so a failed read is
        // never taken for an empty table.
        return std::nullopt;
    }
}

// A tutorial offer: Yes shows the page, No with the stop-asking box ticked
// writes the placeholder.
void MakeOffer(frmMain& main, const Offer& offer, bool ownConnection) {
    // Asks for the stop-asking box in the next message. It is cleared straight after the answer,
    // so later messages do not show the box.
    gblnShowStopAsking = -1;
    if (offer.outline) gblnOutlineMessage = -1;
    // The button style depends on the language, 4 for English and 9 for French, but the answers
    // tested below are the same for both: 6 for Yes and 7 for No.
    const int answer = ShowMessage(offer.title, offer.text, gblnEnglish == -1 ? 4 : 9, 2);
    gblnShowStopAsking = 0;
    gblnOutlineMessage = 0;
    if (answer == 6) {
        // A help item takes precedence over a page; the page is used only when helpItem is empty.
        if (!offer.helpItem.isEmpty()) {
            main.RunMenuCommand(offer.helpItem);
        } else {
            // Must be set before the hook runs, because the hook is handed only the window and not
            // the address. Without a hook, a Yes opens nothing.
            gsWebAddress = HelpAddress(offer.page);
            if (hooks().webAccess) hooks().webAccess(main);
        }
    } else if (answer == 7 && gblnStopAsking == -1) {
        try {
            // Opened only now, after the user has answered, so the connection is not held while
            // the question is on screen.
            if (ownConnection) main.ConnectToDatabase();
            // The offer is made only on a count of 0, so this row is what keeps it from coming
            // back at later runs.
            WritePlaceholder(main.datAbsence.database(), offer.check);
            if (ownConnection) main.DisconnectFromDatabase();
        } catch (const dao::DaoError& e) {
            // Not stored: the offer comes back at the next run.
            ResumeNext().PassOver([&] {
                // These failures are logged under the name CreateMoc, which is the name to search
                // the log for.
                LogError(e.number(), e.description(), QStringLiteral("frmMain"), QStringLiteral("CreateMoc"), {},
                         CurrentMoment());
            });
        }
    }
    // Cleared whatever the answer was, so a box ticked on one offer does not silence the next one.
    gblnStopAsking = 0;
}

// A set-up hint; false when it was declined (the guidance ends).
bool ShowSetUpHint(frmMain& main, const SetUpHint& h) {
    const QString title = HintTitle(h);
    // Only the French version sets the outline flag, and the matching test after the dialog clears
    // it again.
    if (gblnEnglish != -1) gblnOutlineMessage = -1;
    gsMessageTitle = title;
    gsMessageText = SetUpText(h);
    // The three captions belong to three results: 8 for the tutorial, 9 for the creation program,
    // and anything else counts as a cancel.
    ShowMessageBox(gsMessageText, gsMessageTitle, 13, 2, Tr("Open tutorial", "Aide en ligne"),
                   HintButton(h), Tr("Cancel", "Annuler"));
    if (gblnEnglish != -1) gblnOutlineMessage = 0;
    bool proceed = giMessageResult == 9;
    if (giMessageResult == 8) {
        // The tutorial does not settle the matter: the user is asked afterwards whether to go on
        // with the creation, and only a Yes (6) sets proceed.
        main.RunMenuCommand(QLatin1String(h.helpItem));
        proceed = ShowMessage(title, HintQuestion(h), gblnEnglish == -1 ? 4 : 9, 2) == 6;
    }
    if (!proceed) {
        ShowMessage(Tr("WARNING!", "ATTENTION!"), HintWarning(h), 0, 0);
        return false;
    }
    // Holds until the function returns, so the main window's timer work stays suspended while the
    // creation window is open. The warning above is shown without it.
    Suspension suspended(main);
    // A hook that is not set is passed over, and the hint still counts as accepted.
    if (hooks().*h.window) (hooks().*h.window)(main);
    return true;
}

} // namespace mainwin

// Call it with no connection open, as each count opens and closes its own.
void frmMain::DoesUserNeedTraining() {
    for (const SetUpHint& hint : kSetUpHints) {
        // Counted afresh for each level after the previous hint has closed, so what the user has
        // just created is taken into account.
        const auto count = mainwin::GuidanceCount(*this, hint.check, true);
        // Example: with no organizations, accepting the hint leads on to the departments, while
        // cancelling returns here and the tutorial offers are skipped too. A count that could not
        // be read moves on to the next level.
        if (count && *count == 0 && !mainwin::ShowSetUpHint(*this, hint)) return;
    }
    // A create right at one level, from the user's own records up to the global one, is enough for
    // the attendance offer.
    const bool anyCreate = giSelfLevelCreate == 1 || giGroupLevelCreate == 1 || giDepartmentLevelCreate == 1 ||
                           giOrganizationLevelCreate == 1 || giGlobalLevelCreate == 1;
    // Holds functions rather than finished offers, so a text is built only for a condition that
    // applies. The conditions are independent: a user with group create rights, no right at the
    // own level and an approver qualifies for both the attendance and the requests offer.
    const std::pair<bool, Offer (*)()> offers[] = {
        {giAccessToCategoriesModule == 1, CategoriesOffer},
        {gsUserName == QLatin1String("ADMIN"), HolidaysOffer},
        {giAccessToEntitlementsModule == 1, EntitlementsOffer},
        {anyCreate, AttendanceOffer},
        {giSelfLevelCreate == 0 && glUserApprover > 0, RequestsOffer},
    };
    for (const auto& [applies, make] : offers) {
        if (!applies) continue;
        const Offer offer = make();
        const auto count = mainwin::GuidanceCount(*this, offer.check, true);
        // Each offer stands alone: a No moves on to the next one, unlike a declined set-up hint.
        if (count && *count == 0) mainwin::MakeOffer(*this, offer, true);
    }
}

void frmMain::DoesUserKnowAboutTimeBank() {
    // The offer is dropped only when both tools are hidden. isHidden looks at the label's own
    // state, so a tool box that is itself not shown yet does not count as hidden tools.
    if (imgCreateSingle->isHidden() && imgSubmit->isHidden()) return;
    // Runs inside the category list's connection.
    const auto count = mainwin::GuidanceCount(*this, FirstUseCheck::TimeBank, false);
    // Passing false again makes MakeOffer write its placeholder through the caller's connection
    // and leave it open. The text names the category currently selected in the list.
    if (count && *count == 0) mainwin::MakeOffer(*this, TimeBankOffer(cboCategories->currentText()), false);
}
