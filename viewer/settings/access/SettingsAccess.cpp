/*
 * Shows the export switches and edits a working copy of the users list. Fill takes the copy from
 * the settings, the add, permissions and delete actions work on it and call Changed, and
 * WriteSaveRows puts it back as a whole. The tree is only a view of the copy: its first column
 * holds the entry's key, and that key, not the row number, leads from a selected row back to its
 * entry.
 */
#include "viewer/settings/access/SettingsAccess.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/access/AccessColumns.h"
#include "viewer/settings/access/AccessUsers.h"
#include "viewer/settings/access/SettingsAccessPermissions.h"
#include "viewer/settings/access/SettingsAccessUser.h"
#include "viewer/settings/kit/SettingsSheet.h"
#include "viewer/utils/LookKit.h"

#include <QHeaderView>

namespace {

constexpr int kHtmlBox = 1001;
constexpr int kSqlBox = 1002;

} // namespace

CSettingsAccess::CSettingsAccess(const SettingsContext& context, QWidget* pParent)
    : CSettingsAreaPanel(
        context,
        {SettingsArea::Access,
         "Access Settings",
         {{"Export Options",
           "Use the check boxes to have Zandrel automatically export its database using your preferred methods.",
           {{kHtmlBox, "Enable Zandrel HTML database export...", 1032, &CZandrelDoc::m_bHtmlExport},
            {kSqlBox, "Enable Zandrel SQL database export...", 1033, &CZandrelDoc::m_bSqlExport}}},
          {"Users Options",
           "Use the list below to add or modify Zandrel users and permissions for connecting remote sites.",
           {}}}},
        pParent)
{
    // Ticking an export fills in what it needs at once; the switch itself
    // waits for Save.
    for (const auto& [nBox, kind] : {std::pair {kHtmlBox, ExportKind::Html}, std::pair {kSqlBox, ExportKind::Sql}}) {
        // clicked reports the user's own clicks but not setChecked, so showing stored settings in
        // the box does not trigger this. Unticking writes nothing. The kind is captured by value
        // because the loop variable is gone when the click comes.
        connect(Box(nBox), &QCheckBox::clicked, this, [this, kind](bool bTicked) {
            if (bTicked)
                m_context.hub.ChangeSettingsIf([kind](CZandrelDoc& doc) { return FillExportDefaults(doc, kind); });
        });
    }

    // The base class has already laid out its rows; the list starts below them, and the buttons
    // follow 10 pixels under its 180.
    const int y = BottomOfRows();
    m_pUsers = new QTreeWidget(this);
    m_pUsers->setObjectName("1039");
    m_pUsers->setAccessibleName("Users");
    m_pUsers->setRootIsDecorated(false);
    m_pUsers->setColumnCount(2);
    m_pUsers->setHeaderLabels({QString::fromStdString(LoadString(IDS_USERS_COLUMN_NAME)),
                               QString::fromStdString(LoadString(IDS_USERS_COLUMN_DESCRIPTION))});
    m_pUsers->setColumnWidth(0, 175);
    m_pUsers->setColumnWidth(1, 350);
    // Rows are sorted by the clicked header, so their order can differ from that of m_arrUsers.
    m_pUsers->setSortingEnabled(true);
    m_pUsers->sortByColumn(0, Qt::AscendingOrder);
    m_pUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
    QPalette palette = m_pUsers->palette();
    palette.setColor(QPalette::Text, look::kText);
    m_pUsers->setPalette(palette);
    m_pUsers->setGeometry(20, y, 560, 180);

    m_btnAddUser = new QPushButton("Add User...", this);
    m_btnDeleteUser = new QPushButton("Delete User", this);
    m_btnUserPermissions = new QPushButton("User Permissions...", this);
    int x = 20;
    for (QPushButton* pButton : {m_btnAddUser, m_btnDeleteUser, m_btnUserPermissions}) {
        pButton->setFixedWidth(120);
        pButton->move(x, y + 190);
        x += 130;
    }
    m_btnDeleteUser->setEnabled(false);
    m_btnUserPermissions->setEnabled(false);

    m_fnRunSheet = [](CSettingsSheet& sheet) { return sheet.exec() == QDialog::Accepted; };
    connect(m_pUsers, &QTreeWidget::itemSelectionChanged, this, &CSettingsAccess::UpdateUserButtons);
    connect(m_pUsers, &QTreeWidget::itemDoubleClicked, this, &CSettingsAccess::UserPermissions);
    connect(m_btnAddUser, &QPushButton::clicked, this, &CSettingsAccess::AddUser);
    connect(m_btnDeleteUser, &QPushButton::clicked, this, &CSettingsAccess::DeleteUser);
    connect(m_btnUserPermissions, &QPushButton::clicked, this, &CSettingsAccess::UserPermissions);
}

// With no stored users the guest is added to the copy only; the settings receive it when
// WriteSaveRows runs.
void CSettingsAccess::Fill(const CZandrelDoc& doc)
{
    CSettingsAreaPanel::Fill(doc);
    // Unsaved changes to the copy are dropped each time the area is shown.
    m_arrUsers = doc.m_arrAccessUsers;
    if (m_arrUsers.empty())
        m_arrUsers.push_back(access_users::GuestEntry());
    FillUsersList();
}

// Replaces the stored list outright, in the order of the working copy and not in the order the
// tree is sorted.
void CSettingsAccess::WriteSaveRows(CZandrelDoc& doc) const
{
    CSettingsAreaPanel::WriteSaveRows(doc);
    doc.m_arrAccessUsers = m_arrUsers;
}

// Rebuilds the tree from the working copy. Each item adds itself to the tree it is given, which
// then owns it. Nothing is selected afterwards, so both row buttons are switched off here without
// waiting for a selection signal.
void CSettingsAccess::FillUsersList()
{
    m_pUsers->clear();
    for (const std::string& strEntry : m_arrUsers) {
        new QTreeWidgetItem(m_pUsers,
                            {QString::fromStdString(access_users::EntryKey(strEntry)),
                             QString::fromStdString(access_users::EntryDescription(strEntry))});
    }
    m_btnDeleteUser->setEnabled(false);
    m_btnUserPermissions->setEnabled(false);
}

// The key of the selected entry, as FillUsersList put it in column 0, or an empty string when no
// row is selected.
QString CSettingsAccess::SelectedName() const
{
    const QList<QTreeWidgetItem*> arrSelected = m_pUsers->selectedItems();
    return arrSelected.isEmpty() ? QString() : arrSelected.front()->text(0);
}

// For the guest's row the permissions can be opened, but Delete User stays disabled.
void CSettingsAccess::UpdateUserButtons()
{
    const bool bRow = !m_pUsers->selectedItems().isEmpty();
    m_btnUserPermissions->setEnabled(bRow);
    m_btnDeleteUser->setEnabled(bRow && SelectedName().toStdString() != access_users::GuestKey());
}

void CSettingsAccess::AddUser()
{
    const SheetSpec* pSpec = FindSheet(SettingsArea::Access, 1040);
    auto pUser = std::make_unique<CSettingsAccessUser>(m_context, m_arrUsers);
    // The new user has no key yet, so the permissions page gets an empty one and a function that
    // asks the user page for the key as typed. The raw pointer is taken before pUser is moved;
    // moving a unique_ptr leaves the page where it is, so the pointer holds as long as the page
    // lives.
    auto pPermissions = std::make_unique<CSettingsAccessPermissions>(m_context, m_arrUsers, std::string(),
                                                                     [pPage = pUser.get()] { return pPage->Key(); });
    std::vector<std::unique_ptr<CSettingsPage>> arrPages;
    arrPages.push_back(std::move(pUser));
    arrPages.push_back(std::move(pPermissions));
    // When FindSheet knows no such sheet, the caption falls back to IDS_ADD_USER.
    CSettingsSheet sheet(QString::fromStdString(LoadString(pSpec ? pSpec->nCaption : unsigned(IDS_ADD_USER))),
                         std::move(arrPages), CSettingsSheet::Target::Own, m_context, window());
    // After Cancel neither the list nor the changed state is touched.
    if (m_fnRunSheet(sheet)) {
        Changed();
        FillUsersList();
    }
}

// Runs from the button and from a double click on a row. The selected key names the entry to edit
// and is also the sheet's title.
void CSettingsAccess::UserPermissions()
{
    const QString strName = SelectedName();
    if (strName.isEmpty())
        return;
    std::vector<std::unique_ptr<CSettingsPage>> arrPages;
    arrPages.push_back(std::make_unique<CSettingsAccessPermissions>(m_context, m_arrUsers, strName.toStdString()));
    CSettingsSheet sheet(strName, std::move(arrPages), CSettingsSheet::Target::Own, m_context, window());
    if (m_fnRunSheet(sheet)) {
        Changed();
        FillUsersList();
    }
}

void CSettingsAccess::DeleteUser()
{
    const std::string strName = SelectedName().toStdString();
    // The guest stays: its button is disabled, and a call still finds it
    // refused here.
    if (strName.empty() || strName == access_users::GuestKey())
        return;
    // The entry is looked up by key because the row's position in the sorted tree says nothing
    // about its index. The copy is changed before the row goes, so an unknown key leaves both as
    // they were.
    const int nEntry = access_users::FindUser(m_arrUsers, strName);
    if (nEntry < 0)
        return;
    m_arrUsers.erase(m_arrUsers.begin() + nEntry);
    Changed();
    // Fetched before the selection is cleared, since selectedItems would be empty afterwards and
    // front() invalid. Deleting the item also takes it out of the tree, so no rebuild is needed.
    QTreeWidgetItem* pRow = m_pUsers->selectedItems().front();
    m_pUsers->clearSelection();
    delete pRow;
    m_btnDeleteUser->setEnabled(false);
    m_btnUserPermissions->setEnabled(false);
}
