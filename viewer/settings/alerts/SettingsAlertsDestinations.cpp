/*
 * Builds an alert destination page from a spec row and moves its data between the settings
 * document and the list. Load splits each stored entry into a row, a filter text and, for
 * commands, a properties text; Apply joins them again in row order. Between the two, the row's
 * first column is the key into both maps, so handlers that add or remove a row also erase that
 * key. User edits end in SetModified, and the document itself changes only in Apply. The test
 * button works on applied settings and so refuses to run while the sheet has edits waiting.
 */
#include "viewer/settings/alerts/SettingsAlertsDestinations.h"

#include "common/settings/SettingsEntries.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/ControlProtocol.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/service/ServiceControl.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/alerts/CommandPropertiesDlg.h"
#include "viewer/settings/alerts/DestinationText.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/settings/kit/SettingsSheet.h"
#include "viewer/utils/WaitCursor.h"
#include "viewer/widgets/IpAddressEdit.h"
#include "viewer/widgets/LinkLabel.h"
#include "viewer/utils/LookKit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace settings_kit;
using Kind = DestinationPageSpec::Kind;

namespace {

// The values fill DestinationPageSpec by position, so their order must follow the struct. Several
// neighbours are plain strings: two of them swapped would still compile and show the wrong text on
// the page.
const DestinationPageSpec kRecipients {
    Kind::Recipients,
    "Recipients",
    &CZandrelDoc::m_arrEmailRecipients,
    "Use the list below to set the preferred email recipients that will receive the alerts.",
    "Recipient email",
    "Set the recipient email:",
    "Add Recipient",
    "Current recipients",
    IDS_RECIPIENTS_COLUMN,
    IDS_RECIPIENTS_FILTERS,
    "Remove recipient",
    "Test recipients",
    zctl::SVC_CONTROL_TEST_EMAIL,
    IDS_NO_RECIPIENTS,
};

// The kind gives this page the address input instead of a text field; the member pointer decides
// which document list Load reads and Apply rewrites.
const DestinationPageSpec kManagers {
    Kind::Managers,
    "Managers",
    &CZandrelDoc::m_arrTrapManagers,
    "Use the list below to set the preferred snmp managers that will receive the alerts.",
    "Manager address",
    "Set the manager ip address:",
    "Add Snmp Manager",
    "Current managers",
    IDS_MANAGERS_COLUMN,
    IDS_MANAGERS_FILTERS,
    "Remove manager",
    "Test managers",
    zctl::SVC_CONTROL_TEST_TRAP,
    IDS_NO_MANAGERS,
};

const DestinationPageSpec kListeners {
    Kind::Listeners,
    "Listeners",
    &CZandrelDoc::m_arrSyslogListeners,
    "Use the list below to set the preferred syslog listeners that will receive the alerts.",
    "Listener address",
    "Set the listener ip address:",
    "Add Syslog Listener",
    "Current listeners",
    IDS_LISTENERS_COLUMN,
    IDS_LISTENERS_FILTERS,
    "Remove listener",
    "Test listeners",
    zctl::SVC_CONTROL_TEST_SYSLOG,
    IDS_NO_LISTENERS,
};

// This kind changes the most: entries are split at a semicolon, the semicolon is refused in a
// typed name, and adding or double-clicking opens the properties dialog.
const DestinationPageSpec kCommands {
    Kind::Commands,
    "Commands",
    &CZandrelDoc::m_arrRunCommands,
    "Use the list below to set the preferred commands that will be executed when receiving alerts.",
    "Command name",
    "Set the command name:",
    "Add Command",
    "Current commands",
    IDS_COMMANDS_COLUMN,
    IDS_COMMANDS_FILTERS,
    "Remove command",
    "Test commands",
    zctl::SVC_CONTROL_TEST_RUN,
    IDS_NO_COMMANDS,
};

QString Loaded(unsigned nId)
{
    return QString::fromStdString(LoadString(nId));
}

} // namespace

// Keeps references to the spec and the context, not copies, so both must outlive the page. Exactly
// one of m_pEdit and m_pAddress is created; the other stays null, and the input helpers choose by
// testing m_pAddress.
CSettingsAlertsDestinations::CSettingsAlertsDestinations(const DestinationPageSpec& spec,
                                                         const SettingsContext& context, QWidget* pParent)
    : CSettingsPage(pParent),
      m_pAdd(new QPushButton(spec.pszAdd, this)),
      m_pList(new QTreeWidget(this)),
      m_pSetFilters(new QPushButton("Set Filters...", this)),
      m_pRemove(PageLink(spec.pszRemove, this)),
      m_pTest(PageLink(spec.pszTest, this)),
      m_spec(spec),
      m_context(context)
{
    const bool bAddress = spec.kind == Kind::Managers || spec.kind == Kind::Listeners;
    QWidget* pInput = nullptr;
    if (bAddress) {
        m_pAddress = new CIpAddressEdit(this);
        m_pAddress->SetAccessibleName(spec.pszInputGroup);
        pInput = m_pAddress;
        connect(m_pAddress, &CIpAddressEdit::changed, this, [this] { UpdateAdd(); });
    } else {
        m_pEdit = new QLineEdit(this);
        m_pEdit->setAccessibleName(spec.pszInputGroup);
        pInput = m_pEdit;
        connect(m_pEdit, &QLineEdit::textChanged, this, [this] { UpdateAdd(); });
        // Return acts like the Add button. The handler goes through the button's enabled state, so
        // Return in an empty field does nothing.
        connect(m_pEdit, &QLineEdit::returnPressed, this, [this] {
            if (m_pAdd->isEnabled())
                OnAdd();
        });
    }
    m_pAdd->setEnabled(false);
    // Inside a dialog a push button is auto-default unless told otherwise, and Return could then
    // click it as well.
    m_pAdd->setAutoDefault(false);
    m_pSetFilters->setEnabled(false);
    m_pSetFilters->setAutoDefault(false);
    m_pList->setAccessibleName(spec.pszListGroup);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setHeaderLabels({Loaded(spec.nColumn), Loaded(spec.nFiltersColumn)});
    m_pList->header()->setSectionResizeMode(QHeaderView::Stretch);
    look::SetGreyRows(*m_pList);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Text(spec.pszIntro, this));
    auto* pInputGroup = new QGroupBox(spec.pszInputGroup, this);
    auto* pInputBox = new QVBoxLayout(pInputGroup);
    pInputBox->addWidget(Text(spec.pszInputLabel, pInputGroup));
    auto* pInputRow = new QHBoxLayout;
    pInputRow->addWidget(pInput, 1);
    pInputRow->addWidget(m_pAdd);
    pInputBox->addLayout(pInputRow);
    pLayout->addWidget(pInputGroup);
    auto* pListGroup = new QGroupBox(spec.pszListGroup, this);
    auto* pListBox = new QVBoxLayout(pListGroup);
    pListBox->addWidget(m_pList, 1);
    auto* pLinks = new QHBoxLayout;
    pLinks->addWidget(m_pRemove);
    pLinks->addWidget(m_pTest);
    pLinks->addStretch();
    pLinks->addWidget(m_pSetFilters);
    pListBox->addLayout(pLinks);
    pLayout->addWidget(pListGroup, 1);

    connect(m_pAdd, &QPushButton::clicked, this, [this] { OnAdd(); });
    // The filters button follows the selection, as OnSetFilters needs a row to work on.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_pSetFilters->setEnabled(SelectedRow() != nullptr); });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* pItem) { OnDoubleClick(pItem); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_pSetFilters, &QPushButton::clicked, this, [this] { OnSetFilters(); });
    connect(m_pTest, &QPushButton::clicked, this, [this] { OnTest(); });
}

// Replaces whatever the page held. The maps are emptied with the list, or filters and properties
// from an earlier load would attach to new rows of the same name.
void CSettingsAlertsDestinations::Load(const CZandrelDoc& doc)
{
    m_pList->clear();
    m_mapFilters.clear();
    m_mapCommands.clear();
    for (const std::string& strEntry : doc.*m_spec.pList) {
        const bool bCommand = m_spec.kind == Kind::Commands;
        const AlertDestinationEntry entry =
            bCommand ? ParseRunCommandDestination(strEntry) : ParseAlertDestination(strEntry);
        std::string strDestination = entry.strDestination;
        if (bCommand) {
            // Only the first semicolon separates name and properties: "beep;3;x" gives the row
            // "beep" and the properties "3;x". A command without a semicolon gets no map entry,
            // which Apply tells apart from an empty one: "beep;" is written back with its
            // semicolon, "beep" without.
            if (const size_t nSemicolon = strDestination.find(';'); nSemicolon != std::string::npos) {
                m_mapCommands[strDestination.substr(0, nSemicolon)] = strDestination.substr(nSemicolon + 1);
                strDestination.resize(nSemicolon);
            }
        }
        if (entry.HasFilter())
            m_mapFilters[strDestination] = entry.strFilter;
        // Must come after the filter is stored, because ShowFilters looks the row up in the map.
        ShowFilters(*AppendRow(strDestination));
    }
}

// Rebuilds the document's list from the rows, so removed rows vanish and the stored order is the
// order shown. For a command the properties go back behind the name first, and the filter is then
// added to the joined text.
void CSettingsAlertsDestinations::Apply(CZandrelDoc& doc)
{
    std::vector<std::string>& arrList = doc.*m_spec.pList;
    arrList.clear();
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        const std::string strRow = m_pList->topLevelItem(i)->text(0).toStdString();
        std::string strDestination = strRow;
        if (m_spec.kind == Kind::Commands) {
            if (const auto it = m_mapCommands.find(strRow); it != m_mapCommands.end())
                strDestination += ";" + it->second;
        }
        // Looks up by the row text, not by strDestination, which may by now carry the properties.
        // A row without an entry is written with an empty filter.
        const auto it = m_mapFilters.find(strRow);
        arrList.push_back(FormatAlertDestination(strDestination, it == m_mapFilters.end() ? "" : it->second));
    }
}

QString CSettingsAlertsDestinations::InputText() const
{
    return m_pAddress ? m_pAddress->Text() : m_pEdit->text();
}

// Calls UpdateAdd itself, so the Add button turns grey without depending on a change signal from
// the cleared input.
void CSettingsAlertsDestinations::ClearInput()
{
    if (m_pAddress)
        m_pAddress->Clear();
    else
        m_pEdit->clear();
    UpdateAdd();
}

// An address only has to be not blank, so the button can be enabled while a number is still
// missing; OnAdd then moves the focus to the first empty number instead of adding.
void CSettingsAlertsDestinations::UpdateAdd()
{
    m_pAdd->setEnabled(m_pAddress ? !m_pAddress->IsBlank() : !m_pEdit->text().isEmpty());
}

// The checks run before anything is changed, and each refusal returns with the input untouched.
// Only a text that passes them all reaches the maps and the list.
void CSettingsAlertsDestinations::OnAdd()
{
    const QString strText = InputText();
    if (strText.isEmpty()) {
        // An address with an empty number: the user goes on typing there.
        for (int i = 0; m_pAddress && i < 4; ++i) {
            if (m_pAddress->Field(i)->text().isEmpty()) {
                m_pAddress->Field(i)->setFocus();
                break;
            }
        }
        return;
    }
    // What would split the stored entry, or reach the mail commands, is
    // refused; the input keeps the text for the user to mend.
    const char* pszSeparators = m_spec.kind == Kind::Commands ? ";|" : "|";
    if (HoldsAnyOf(strText.toStdString(), pszSeparators)) {
        m_context.fnMessage(QMessageBox::Information, IDS_ENTRY_SEPARATORS);
        return;
    }
    if (m_spec.kind == Kind::Recipients && !destination_text::IsSafeRecipient(strText)) {
        m_context.fnMessage(QMessageBox::Information, IDS_BAD_RECIPIENT);
        return;
    }
    // Letter case is ignored, so "Ping" is refused when "ping" is listed. Past this loop no row
    // bears the new name, so erasing its map entries below takes nothing from a listed row.
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        if (m_pList->topLevelItem(i)->text(0).compare(strText, Qt::CaseInsensitive) == 0) {
            m_context.fnMessage(QMessageBox::Information, IDS_ITEM_EXISTS);
            return;
        }
    }
    const std::string strDestination = strText.toStdString();
    if (m_spec.kind == Kind::Commands) {
        // A new name starts without properties or filters of an earlier
        // row of that name.
        m_mapCommands.erase(strDestination);
        m_mapFilters.erase(strDestination);
        // The row is added only when the dialog is accepted. Cancelling leaves the list and the
        // modified state alone, but the input is cleared either way.
        CCommandPropertiesDlg dlg(strDestination, m_mapCommands, m_context, this);
        if (dlg.exec() == QDialog::Accepted) {
            ShowFilters(*AppendRow(strDestination));
            SetModified();
        }
        ClearInput();
        return;
    }
    // With no filter under this key, ShowFilters leaves the new row's second column empty.
    m_mapFilters.erase(strDestination);
    ShowFilters(*AppendRow(strDestination));
    ClearInput();
    SetModified();
}

// The text is copied before the item is deleted, since it is the key for both maps. Deleting the
// item also takes it out of the tree. Clearing the selection afterwards means that another click
// on the link finds no row and returns, rather than removing a neighbour.
void CSettingsAlertsDestinations::OnRemove()
{
    QTreeWidgetItem* pItem = SelectedRow();
    if (!pItem)
        return;
    const std::string strRow = pItem->text(0).toStdString();
    m_mapFilters.erase(strRow);
    m_mapCommands.erase(strRow);
    delete pItem;
    m_pList->clearSelection();
    m_pSetFilters->setEnabled(false);
    SetModified();
}

// The dialog gets the row's text as key together with the filter map. After acceptance the second
// column is worked out again from the map; after a cancel neither the column nor the modified
// state changes.
void CSettingsAlertsDestinations::OnSetFilters()
{
    QTreeWidgetItem* pItem = SelectedRow();
    if (!pItem)
        return;
    CAlertFiltersDlg dlg(pItem->text(0).toStdString(), m_mapFilters, m_context, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    ShowFilters(*pItem);
    SetModified();
}

void CSettingsAlertsDestinations::OnDoubleClick(QTreeWidgetItem* pItem)
{
    if (!pItem)
        return;
    if (m_spec.kind != Kind::Commands) {
        // OnSetFilters works on the selected row, so the clicked one has to be made current first.
        m_pList->setCurrentItem(pItem);
        OnSetFilters();
        return;
    }
    // For commands a double click edits the properties; their filters are reached through the
    // filters button.
    CCommandPropertiesDlg dlg(pItem->text(0).toStdString(), m_mapCommands, m_context, this);
    if (dlg.exec() == QDialog::Accepted)
        SetModified();
}

// Checks for edits not yet applied, then for an empty list, and only then sends the channel's test
// code to the service.
void CSettingsAlertsDestinations::OnTest()
{
    // The test goes by the settings the service holds: edits not applied
    // yet would not be in it.
    for (QWidget* pUp = parentWidget(); pUp; pUp = pUp->parentWidget()) {
        if (const auto* pSheet = qobject_cast<CSettingsSheet*>(pUp)) {
            if (pSheet->m_btnApply->isEnabled()) {
                m_context.fnMessage(QMessageBox::Information, IDS_APPLY_FIRST);
                return;
            }
            // The nearest sheet above the page decides. A page without a sheet above it skips this
            // check and goes on.
            break;
        }
    }
    if (m_pList->topLevelItemCount() == 0) {
        m_context.fnMessage(QMessageBox::Information, m_spec.nEmptyList);
        return;
    }
    const ViewerSettingsTarget server = m_context.hub.Server();
    ServiceControlTarget target;
    target.strServerHost = server.strServerHost;
    target.strControlSocket = server.strControlSocket;
    bool bSent = false;
    {
        // The block ends the wait cursor before the message box opens. The work writes bSent by
        // reference and it is read right afterwards, so this relies on RunSettingsWork returning
        // only when the work is done.
        CWaitCursor wait;
        m_context.hub.RunSettingsWork([&] { bSent = CServiceControl(target).SendCode(m_spec.nTestCode); });
    }
    m_context.fnMessage(QMessageBox::Information, bSent ? IDS_TEST_SENT : IDS_TEST_FAILED);
}

// Giving the tree as parent puts the item at the end of the list and makes the tree its owner. The
// filter column starts empty; callers pass the row to ShowFilters.
QTreeWidgetItem* CSettingsAlertsDestinations::AppendRow(const std::string& strDestination)
{
    auto* pItem = new QTreeWidgetItem(m_pList, {QString::fromStdString(strDestination), QString()});
    return pItem;
}

// The column tells only whether the map has an entry for the row, not what the filter says.
void CSettingsAlertsDestinations::ShowFilters(QTreeWidgetItem& item)
{
    item.setText(1, m_mapFilters.count(item.text(0).toStdString()) ? Loaded(IDS_FILTERS_ENABLED) : QString());
}

// The list allows a single selection, so the first item is the only one; null means that nothing
// is selected.
QTreeWidgetItem* CSettingsAlertsDestinations::SelectedRow() const
{
    const QList<QTreeWidgetItem*> arrSelected = m_pList->selectedItems();
    return arrSelected.isEmpty() ? nullptr : arrSelected.first();
}

// The spec rows have static lifetime, which suits the reference the page keeps; the context has to
// be kept alive by the caller. The page is made without a parent and belongs to the returned
// pointer.
std::unique_ptr<CSettingsPage> MakeRecipientsPage(const SettingsContext& context)
{
    return std::make_unique<CSettingsAlertsDestinations>(kRecipients, context);
}

std::unique_ptr<CSettingsPage> MakeManagersPage(const SettingsContext& context)
{
    return std::make_unique<CSettingsAlertsDestinations>(kManagers, context);
}

std::unique_ptr<CSettingsPage> MakeListenersPage(const SettingsContext& context)
{
    return std::make_unique<CSettingsAlertsDestinations>(kListeners, context);
}

std::unique_ptr<CSettingsPage> MakeCommandsPage(const SettingsContext& context)
{
    return std::make_unique<CSettingsAlertsDestinations>(kCommands, context);
}
