/*
 * Fills the Local area with two option boxes and a server list, and turns the rows back into
 * viewer settings on save. Fill copies the stored settings into the controls; from then on the
 * rows themselves hold the state, with name and folder as their texts and the default mark under
 * kDefaultRole. Connect, Set as Default, Delete and Rename start from SelectedRow() and do nothing
 * when no row is selected. Edits to the list are reported through Changed(), and SaveOwn gathers
 * the rows with ListedServers and writes them.
 */
#include "viewer/settings/local/SettingsLocal.h"

#include "viewer/core/config/Autostart.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "viewer/resources/ViewerResources.h"
#include "viewer/settings/kit/SettingsListKit.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/utils/LookKit.h"
#include "viewer/widgets/LinkLabel.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Column 0 carries the default mark under this role. The icon only follows from it, so code asks
// the role and never the icon.
constexpr int kDefaultRole = Qt::UserRole;

// The name column's editor: an empty name keeps the old one, and so does
// one the list kit refuses (the user is told why); the blanks around a name
// are dropped. A new name is a change to save. The names are stored quoted,
// so ";" and "|" are kept as typed.
class CServerNameDelegate : public QStyledItemDelegate {
public:
    CServerNameDelegate(const SettingsContext& context, std::function<void()> fnRenamed, QObject* pParent)
        : QStyledItemDelegate(pParent),
          m_context(context),
          m_fnRenamed(std::move(fnRenamed))
    {
    }

    // Qt calls this when the editor commits. Returning without setData leaves the old name in the
    // row, which is how a blank or refused name is dropped.
    void setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& index) const override
    {
        const auto* pEdit = qobject_cast<QLineEdit*>(pEditor);
        if (!pEdit || pEdit->text().trimmed().isEmpty())
            return;
        const std::optional<QString> strName = settings_list::AcceptedEntryText(m_context, pEdit->text(), "");
        // A committed name equal to the old one, say "Office" typed over "Office", neither writes
        // nor counts as a change.
        if (strName && *strName != index.data().toString()) {
            pModel->setData(index, *strName);
            m_fnRenamed();
        }
    }

private:
    const SettingsContext& m_context;
    std::function<void()> m_fnRenamed;
};

QString Q(const std::string& str)
{
    return QString::fromStdString(str);
}

} // namespace

CSettingsLocal::CSettingsLocal(const SettingsContext& context, QWidget* pParent)
    : CSettingsAreaPanel(
        context,
        {SettingsArea::Local,
         "Local Settings",
         {{"Viewer Options",
           "Use the check boxes to select the preferred Zandrel viewing that best suites your needs.",
           {{1001, "Enable Zandrel Viewer to start automatically each time you reboot your computer (recommended)."},
            {1002, "Enable Zandrel advanced viewing options...", 1166}}},
          {"Servers Options",
           "Use the list below to add or modify Zandrel servers for connecting your viewer to remote sites.",
           {}}}},
        pParent),
      m_strProgram(QCoreApplication::applicationFilePath().toStdString()),
      m_fnMounts(ReadMountTable),
      m_ctlServers(new QTreeWidget(this)),
      m_btnAdd(new QPushButton("Add Server...", this)),
      m_btnDelete(new QPushButton("Delete Server", this)),
      m_btnConnect(new QPushButton("Connect Server", this)),
      m_ilServers(look::LoadImageList(kServersBitmap, 16))
{
    m_fnBrowseFolder = [this] {
        return QFileDialog::getExistingDirectory(this, Q(LoadString(IDS_SELECT_SERVER_FOLDER)), QString(),
                                                 QFileDialog::ShowDirsOnly);
    };

    // The list and the buttons are in no layout but placed by hand, measured from BottomOfRows():
    // the list at y with a height of 150, the buttons at y + 160, which leaves a gap of 10.
    const int y = BottomOfRows();
    m_ctlServers->setObjectName("1039");
    m_ctlServers->setAccessibleName("Servers");
    m_ctlServers->setRootIsDecorated(false);
    m_ctlServers->setUniformRowHeights(true);
    m_ctlServers->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ctlServers->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ctlServers->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_ctlServers->setHeaderLabels({Q(LoadString(IDS_SERVER_NAME)), Q(LoadString(IDS_SERVER_LOCATION))});
    m_ctlServers->header()->resizeSection(0, 150);
    m_ctlServers->header()->resizeSection(1, 375);
    m_ctlServers->header()->setSectionsClickable(false);
    m_ctlServers->setFont(look::LookFont("Tahoma", 13));
    QPalette palette = m_ctlServers->palette();
    palette.setColor(QPalette::Text, look::kText);
    m_ctlServers->setPalette(palette);
    // The view does not take ownership of a delegate, so the list is made its parent and deletes
    // it.
    m_ctlServers->setItemDelegateForColumn(0,
                                           new CServerNameDelegate(
                                               m_context, [this] { Changed(); }, m_ctlServers));
    m_ctlServers->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse presses over the rows go to the viewport, not to the tree widget itself, so the filter
    // has to sit there.
    m_ctlServers->viewport()->installEventFilter(this);
    m_ctlServers->setGeometry(20, y, 530, 150);

    int x = 20;
    // The casts to int give the three pairs one type, which a braced list in a range-for needs.
    for (auto [pButton, nId] : {std::pair {m_btnAdd, 1040}, std::pair {m_btnDelete, int(ID_DELETE_SERVER)},
                                std::pair {m_btnConnect, int(ID_CONNECT_SERVER)}}) {
        pButton->setObjectName(QString::number(nId));
        pButton->setAccessibleName(pButton->text());
        pButton->setFont(look::LookFont("Tahoma", 13));
        pButton->adjustSize();
        // A button is at least 110 wide and grows with its text. With three short texts the
        // buttons start at 20, 140 and 260.
        pButton->setGeometry(x, y + 160, std::max(110, pButton->width()), 25);
        x += pButton->width() + 10;
    }
    m_btnDelete->setEnabled(false);
    m_btnConnect->setEnabled(false);

    connect(m_btnAdd, &QPushButton::clicked, this, &CSettingsLocal::OnAddServer);
    connect(m_btnDelete, &QPushButton::clicked, this, &CSettingsLocal::OnDeleteServer);
    connect(m_btnConnect, &QPushButton::clicked, this, &CSettingsLocal::OnConnectServer);
    connect(m_ctlServers, &QTreeWidget::itemSelectionChanged, this, &CSettingsLocal::UpdateButtons);
    connect(m_ctlServers, &QTreeWidget::itemDoubleClicked, this, [this] { OnConnectServer(); });
    connect(m_ctlServers, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QTreeWidgetItem* pRow = m_ctlServers->itemAt(pos);
        if (!pRow) {
            m_ctlServers->clearSelection();
            return;
        }
        // The menu's actions work on the selected row, so the row under the pointer has to be
        // selected first.
        m_ctlServers->setCurrentItem(pRow);
        // The temporary unique_ptr lives until exec() returns, so the menu exists as long as it is
        // open and is deleted right after.
        ServersMenu()->exec(m_ctlServers->viewport()->mapToGlobal(pos));
    });
}

bool CSettingsLocal::eventFilter(QObject* pObject, QEvent* pEvent)
{
    // A click beside the rows leaves no row selected.
    if (pObject == m_ctlServers->viewport() && pEvent->type() == QEvent::MouseButtonPress) {
        const auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (!m_ctlServers->itemAt(pMouse->position().toPoint()))
            m_ctlServers->clearSelection();
    }
    return CSettingsAreaPanel::eventFilter(pObject, pEvent);
}

std::unique_ptr<QMenu> CSettingsLocal::ServersMenu()
{
    auto pMenu = std::make_unique<QMenu>("Servers", this);
    QAction* pConnect = pMenu->addAction("Connect", this, &CSettingsLocal::OnConnectServer);
    pMenu->setDefaultAction(pConnect);
    pMenu->addSeparator();
    pMenu->addAction("Set as Default Server", this, &CSettingsLocal::OnSetDefaultServer);
    pMenu->addSeparator();
    pMenu->addAction("Delete", this, &CSettingsLocal::OnDeleteServer);
    pMenu->addAction("Rename", this, &CSettingsLocal::OnRenameServer);
    return pMenu;
}

// Runs on each selection change and at the end of Fill; Delete and Connect are enabled only while
// there is a row to work on.
void CSettingsLocal::UpdateButtons()
{
    const bool bRow = SelectedRow() != nullptr;
    m_btnDelete->setEnabled(bRow);
    m_btnConnect->setEnabled(bRow);
}

QTreeWidgetItem* CSettingsLocal::SelectedRow() const
{
    const QList<QTreeWidgetItem*> arrSelected = m_ctlServers->selectedItems();
    return arrSelected.isEmpty() ? nullptr : arrSelected.front();
}

// A row number out of range gives false, since topLevelItem() returns null for it.
bool CSettingsLocal::IsDefaultRow(int nRow) const
{
    const QTreeWidgetItem* pRow = m_ctlServers->topLevelItem(nRow);
    return pRow && pRow->data(0, kDefaultRole).toBool();
}

// Sets role, icon and accessible description together so that they cannot disagree. The other rows
// are left alone: keeping a single default is up to the caller. Image 0 marks the default, image 1
// the others; when the image list is too short the icon is skipped and the role is still set.
void CSettingsLocal::SetDefault(QTreeWidgetItem& row, bool bDefault)
{
    row.setData(0, kDefaultRole, bDefault);
    const int nImage = bDefault ? 0 : 1;
    if (nImage < m_ilServers.size())
        row.setIcon(0, m_ilServers[nImage]);
    row.setData(0, Qt::AccessibleDescriptionRole, bDefault ? "Default server" : QString());
}

void CSettingsLocal::AddRow(const ViewerServer& server, bool bAtTop)
{
    auto* pRow = new QTreeWidgetItem({Q(server.m_strName), Q(server.m_strPath)});
    pRow->setFlags(pRow->flags() | Qt::ItemIsEditable);
    SetDefault(*pRow, server.m_bDefault);
    if (bAtTop)
        m_ctlServers->insertTopLevelItem(0, pRow);
    else
        m_ctlServers->addTopLevelItem(pRow);
}

void CSettingsLocal::Fill(const CZandrelDoc& doc)
{
    CSettingsAreaPanel::Fill(doc);
    Box(1001)->setChecked(IsAutostartOn(m_strProgram));
    // Taken as a copy. Without a settings store a default-constructed one stands in, and no server
    // rows are added.
    const CViewerSettings settings =
        m_context.pViewerSettings ? m_context.pViewerSettings->Settings() : CViewerSettings {};
    Box(1002)->setChecked(settings.m_bViewAdvanced != 0);
    // The link goes by the stored switch, the same value the box has just been given.
    settings_kit::SetLinkLive(*Link(1166), settings.m_bViewAdvanced != 0, look::kLink);
    m_ctlServers->clear();
    if (m_context.pViewerSettings) {
        for (const ViewerServer& server : settings.m_arrServers)
            AddRow(server, true);
    }
    UpdateButtons();
}

void CSettingsLocal::OnAddServer()
{
    const QString strFolder = m_fnBrowseFolder();
    if (strFolder.isEmpty())
        return;
    Changed();
    // The count is read before the row goes in: with 0 rows this one becomes the default, with 1
    // or more it does not.
    AddRow({"New Server", strFolder.toStdString(), m_ctlServers->topLevelItemCount() == 0}, false);
}

void CSettingsLocal::OnConnectServer()
{
    const QTreeWidgetItem* pRow = SelectedRow();
    if (!pRow || !m_context.fnConnect)
        return;
    const std::string strPath = pRow->text(1).toStdString();
    // The folder as the mount table names it: links followed.
    const QString strReal = QFileInfo(pRow->text(1)).canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist; the host is then looked up by
    // the path as listed. Only this lookup uses the resolved path, while fnConnect gets the listed
    // one.
    const std::string strHost = ServerHostOf(strReal.isEmpty() ? strPath : strReal.toStdString(),
                                             m_fnMounts ? m_fnMounts() : std::vector<MountEntry> {});
    m_context.fnConnect(pRow->text(0).toStdString(), strPath, strHost);
}

void CSettingsLocal::OnSetDefaultServer()
{
    QTreeWidgetItem* pSelected = SelectedRow();
    if (!pSelected)
        return;
    // Clears every row, the selected one too, before marking it; the other order would wipe the
    // new mark.
    for (int i = 0; i < m_ctlServers->topLevelItemCount(); ++i)
        SetDefault(*m_ctlServers->topLevelItem(i), false);
    SetDefault(*pSelected, true);
    Changed();
}

void CSettingsLocal::OnDeleteServer()
{
    QTreeWidgetItem* pSelected = SelectedRow();
    if (!pSelected)
        return;
    // Has to be read before the delete, after which pSelected must not be used.
    const bool bWasDefault = pSelected->data(0, kDefaultRole).toBool();
    // Deleting a tree item also takes it out of its list, so the count below is that of the
    // remaining rows.
    delete pSelected;
    m_btnDelete->setEnabled(false);
    m_btnConnect->setEnabled(false);
    Changed();
    if (bWasDefault && m_ctlServers->topLevelItemCount() > 0)
        SetDefault(*m_ctlServers->topLevelItem(0), true);
}

void CSettingsLocal::OnRenameServer()
{
    QTreeWidgetItem* pSelected = SelectedRow();
    if (!pSelected)
        return;
    // editItem() only opens the editor and returns; the new name arrives later through
    // CServerNameDelegate::setModelData.
    m_ctlServers->editItem(pSelected, 0);
    Changed();
}

std::vector<ViewerServer> CSettingsLocal::ListedServers() const
{
    // One server per name, as the list is stored by name: a later row of
    // the same name gives the folder, and the server stays the default when
    // either row was.
    std::vector<ViewerServer> arrServers;
    for (int i = 0; i < m_ctlServers->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* pRow = m_ctlServers->topLevelItem(i);
        ViewerServer server {pRow->text(0).toStdString(), pRow->text(1).toStdString(),
                             pRow->data(0, kDefaultRole).toBool()};
        // Names are compared exactly, so "Office" and "office" stay two servers.
        auto it = std::find_if(arrServers.begin(), arrServers.end(),
                               [&](const ViewerServer& s) { return s.m_strName == server.m_strName; });
        if (it == arrServers.end()) {
            arrServers.push_back(std::move(server));
            continue;
        }
        // Rows Office with /a (default) and Office with /b become one entry at the first row's
        // place: folder /b, still the default.
        it->m_strPath = server.m_strPath;
        it->m_bDefault = it->m_bDefault || server.m_bDefault;
    }
    return arrServers;
}

void CSettingsLocal::SaveOwn()
{
    // The autostart entry is written whatever follows.
    SetAutostart(Box(1001)->isChecked(), m_strProgram);
    if (m_ctlServers->topLevelItemCount() == 0) {
        // With no rows only the autostart entry has been written; the advanced switch and the
        // stored servers stay as they were.
        m_context.fnMessage(QMessageBox::Information, IDS_NO_SERVER);
        return;
    }
    if (!m_context.pViewerSettings)
        return;
    // The settings are changed in place through this reference; SaveLocalSettings() then stores
    // them, and its result picks the message.
    CViewerSettings& settings = m_context.pViewerSettings->Edit();
    settings.m_bViewAdvanced = Box(1002)->isChecked() ? 1 : 0;
    settings.m_arrServers = ListedServers();
    if (m_context.pViewerSettings->SaveLocalSettings())
        m_context.fnMessage(QMessageBox::Information, IDS_SETTINGS_SAVED);
    else
        m_context.fnMessage(QMessageBox::Critical, IDS_SETTINGS_SAVE_FAILED);
}
