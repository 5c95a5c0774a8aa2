#pragma once
// The Local area: the viewer's own options and servers. Its Save stores the
// viewer's settings, never the server's: the autostart entry first, then,
// when at least one server is listed, the advanced switch and the servers.
//
// The servers list shows the stored servers in reverse (each row goes in at
// the top); the default server carries its own icon. Add Server appends a
// row "New Server" for a chosen folder (the first one becomes the default),
// a name is renamed in place (an empty name keeps the old one), Set as
// Default, Delete (a deleted default passes to the first row) and Connect
// (button, menu, double-click) work on the selected row. Connect takes
// effect at once from the row's texts, saved or not.
#include "viewer/core/service/ServerHost.h"
#include "viewer/core/config/ViewerSettings.h"
#include "viewer/settings/kit/SettingsAreaPanel.h"

#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSettingsLocal : public CSettingsAreaPanel {
    Q_OBJECT
public:
    explicit CSettingsLocal(const SettingsContext& context, QWidget* pParent = nullptr);

    bool SavesToDocument() const override { return false; }
    void SaveOwn() override;

    void OnAddServer();
    void OnConnectServer();
    void OnSetDefaultServer();
    void OnDeleteServer();
    void OnRenameServer();
    // The "Servers" menu of a row.
    std::unique_ptr<QMenu> ServersMenu();
    bool IsDefaultRow(int nRow) const;

    // The program the autostart entry runs; this program by default.
    std::string m_strProgram;
    // The mounts Connect finds the host in; this process's by default.
    std::function<std::vector<MountEntry>()> m_fnMounts;
    // Asks for a new server's folder; empty when cancelled. Tests replace
    // it.
    std::function<QString()> m_fnBrowseFolder;

    QTreeWidget* m_ctlServers;
    QPushButton* m_btnAdd;
    QPushButton* m_btnDelete;
    QPushButton* m_btnConnect;

protected:
    void Fill(const CZandrelDoc& doc) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    QTreeWidgetItem* SelectedRow() const;
    void SetDefault(QTreeWidgetItem& row, bool bDefault);
    void AddRow(const ViewerServer& server, bool bAtTop);
    void UpdateButtons();
    std::vector<ViewerServer> ListedServers() const;

    QList<QPixmap> m_ilServers;
};
