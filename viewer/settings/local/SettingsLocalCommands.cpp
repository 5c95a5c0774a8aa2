/*
 * Runs two command lists through one set of code: what differs between them comes from kLists, and
 * each handler is given the CommandList it works on. Load splits the stored "name;command line"
 * entries into rows, the handlers change only the rows, and ApplyOwn joins the rows again and
 * saves. Until then the stored settings stay untouched. Adding and editing both go through
 * m_fnEditCommand, which returns nothing on cancel.
 */
#include "viewer/settings/local/SettingsLocalCommands.h"

#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/local/AddonCommandDlg.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/utils/LookKit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QVBoxLayout>

using namespace settings_kit;

namespace {

// Holds a list's title, its control numbers and the settings member behind it, so that Load and
// ApplyOwn need no case per list.
struct ListText {
    const char* pszGroup;
    int nList, nAdd, nEdit, nRemove;
    std::vector<std::string> CViewerSettings::*pField;
};

// The constructor walks these in step with m_arrLists, so the two need the same number of entries.
const ListText kLists[] = {
    {"Device commands", 1039, 1040, 1094, 1133, &CViewerSettings::m_arrDeviceCommands},
    {"Node commands", 1178, 1134, 1135, 1041, &CViewerSettings::m_arrNodeCommands},
};

QTreeWidgetItem* Selected(const QTreeWidget& list)
{
    const QList<QTreeWidgetItem*> arr = list.selectedItems();
    return arr.isEmpty() ? nullptr : arr.front();
}

} // namespace

CSettingsLocalCommands::CSettingsLocalCommands(const SettingsContext& context, QWidget* pParent)
    : CSettingsPage(pParent),
      m_context(context)
{
    // Cancel gives nullopt, which the callers take as no change; an accepted but empty command
    // line is a different result.
    m_fnEditCommand = [this](const QString& strName,
                             const QString& strCommand) -> std::optional<std::pair<QString, QString>> {
        CAddonCommandDlg dlg(strName, strCommand, this);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return std::pair {dlg.m_strName, dlg.m_strCommand};
    };
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Text("Use this option to set add-on commands that will be added to specific monitor or view "
                            "item by right-click over it.",
                            this));
    for (size_t i = 0; i < m_arrLists.size(); ++i) {
        const ListText& text = kLists[i];
        // A reference into the page's own array, whose elements never move, so the lambdas below
        // can keep using it as long as the page exists.
        CommandList& list = m_arrLists[i];
        list.pField = text.pField;
        auto* pGroup = new QGroupBox(text.pszGroup, this);
        auto* pGrid = new QGridLayout(pGroup);
        list.pList = new QTreeWidget(pGroup);
        list.pList->setObjectName(QString::number(text.nList));
        list.pList->setAccessibleName(text.pszGroup);
        list.pList->setRootIsDecorated(false);
        list.pList->setUniformRowHeights(true);
        list.pList->setSelectionMode(QAbstractItemView::SingleSelection);
        list.pList->setSelectionBehavior(QAbstractItemView::SelectRows);
        list.pList->setHeaderLabels({QString::fromStdString(LoadString(IDS_COMMAND_NAME)),
                                     QString::fromStdString(LoadString(IDS_COMMAND_LOCATION))});
        list.pList->header()->resizeSection(0, 100);
        list.pList->header()->resizeSection(1, 190);
        list.pList->header()->setSectionsClickable(false);
        QPalette palette = list.pList->palette();
        palette.setColor(QPalette::Text, look::kText);
        list.pList->setPalette(palette);
        list.pList->setMinimumHeight(90);
        pGrid->addWidget(list.pList, 0, 0, 4, 1);
        int nRow = 0;
        // Each tuple holds the address of a button pointer in the CommandList, so the loop can
        // store the new button in the right member.
        for (auto [ppButton, pszText, nId] :
             {std::tuple {&list.pAdd, "Add...", text.nAdd}, std::tuple {&list.pEdit, "Edit...", text.nEdit},
              std::tuple {&list.pRemove, "Remove", text.nRemove}}) {
            *ppButton = new QPushButton(pszText, pGroup);
            (*ppButton)->setObjectName(QString::number(nId));
            (*ppButton)->setAccessibleName(QString(pszText) + " " + text.pszGroup);
            pGrid->addWidget(*ppButton, nRow++, 1);
        }
        list.pEdit->setEnabled(false);
        list.pRemove->setEnabled(false);
        pLayout->addWidget(pGroup);
        connect(list.pAdd, &QPushButton::clicked, this, [this, &list] { OnAdd(list); });
        connect(list.pEdit, &QPushButton::clicked, this, [this, &list] { OnEdit(list); });
        connect(list.pRemove, &QPushButton::clicked, this, [this, &list] { OnRemove(list); });
        connect(list.pList, &QTreeWidget::itemSelectionChanged, this, [&list] {
            const bool bRow = Selected(*list.pList) != nullptr;
            list.pEdit->setEnabled(bRow);
            list.pRemove->setEnabled(bRow);
        });
        connect(list.pList, &QTreeWidget::itemDoubleClicked, this, [this, &list] { OnEdit(list); });
    }
}

// Goes past each name that sorts before or equal, so a name equal to a listed one lands after it.
// With Ping and Trace listed, "ping" equals Ping, moves on, stops at Trace and is inserted at 1.
// This needs a list already in order, which holds because rows enter only here.
void CSettingsLocalCommands::InsertSorted(QTreeWidget& list, const QString& strName, const QString& strCommand)
{
    int nAt = 0;
    while (nAt < list.topLevelItemCount()
           && QString::compare(list.topLevelItem(nAt)->text(0), strName, Qt::CaseInsensitive) <= 0)
        ++nAt;
    list.insertTopLevelItem(nAt, new QTreeWidgetItem({strName, strCommand}));
}

void CSettingsLocalCommands::Load(const CZandrelDoc&)
{
    if (!m_context.pViewerSettings)
        return;
    const CViewerSettings& settings = m_context.pViewerSettings->Settings();
    for (CommandList& list : m_arrLists) {
        for (const std::string& strEntry : settings.*list.pField) {
            // An entry without ";" shows as a command line without a name.
            const size_t nSplit = strEntry.find(';');
            // Only the first ";" splits: "Ping;ping $ip;pause" gives the name Ping and the command
            // line "ping $ip;pause". An entry "top" gets an empty name, is saved by ApplyOwn as
            // ";top" and then loads as the same row.
            const QString strName =
                QString::fromStdString(nSplit == std::string::npos ? std::string() : strEntry.substr(0, nSplit));
            const QString strCommand =
                QString::fromStdString(nSplit == std::string::npos ? strEntry : strEntry.substr(nSplit + 1));
            InsertSorted(*list.pList, strName, strCommand);
        }
    }
}

void CSettingsLocalCommands::OnAdd(CommandList& list)
{
    const auto entered = m_fnEditCommand(QString(), QString());
    if (!entered)
        return;
    // Checked here and not in InsertSorted, so stored entries are still shown by Load when their
    // names repeat.
    for (int i = 0; i < list.pList->topLevelItemCount(); ++i) {
        if (QString::compare(list.pList->topLevelItem(i)->text(0), entered->first, Qt::CaseInsensitive) == 0) {
            m_context.fnMessage(QMessageBox::Information, IDS_ITEM_EXISTS);
            return;
        }
    }
    InsertSorted(*list.pList, entered->first, entered->second);
    SetModified();
}

void CSettingsLocalCommands::OnEdit(CommandList& list)
{
    QTreeWidgetItem* pRow = Selected(*list.pList);
    if (!pRow)
        return;
    const auto entered = m_fnEditCommand(pRow->text(0), pRow->text(1));
    if (!entered)
        return;
    // Only the command line is written back. The row keeps its name, and with it its place in the
    // order, so it is not inserted again.
    pRow->setText(1, entered->second);
    SetModified();
}

void CSettingsLocalCommands::OnRemove(CommandList& list)
{
    QTreeWidgetItem* pRow = Selected(*list.pList);
    if (!pRow)
        return;
    // Deleting the item also takes it out of the tree; pRow must not be used after this.
    delete pRow;
    list.pEdit->setEnabled(false);
    list.pRemove->setEnabled(false);
    SetModified();
}

// Rebuilds both vectors from the rows, in the order shown. The result is false without a settings
// store, otherwise whatever SaveLocalSettings() reports.
bool CSettingsLocalCommands::ApplyOwn()
{
    if (!m_context.pViewerSettings)
        return false;
    CViewerSettings& settings = m_context.pViewerSettings->Edit();
    for (const CommandList& list : m_arrLists) {
        std::vector<std::string>& arrCommands = settings.*list.pField;
        arrCommands.clear();
        for (int i = 0; i < list.pList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* pRow = list.pList->topLevelItem(i);
            // The command dialog refuses a ";" in a name, so the first one in the joined text is
            // the separator Load looks for.
            arrCommands.push_back((pRow->text(0) + ";" + pRow->text(1)).toStdString());
        }
    }
    return m_context.pViewerSettings->SaveLocalSettings();
}
