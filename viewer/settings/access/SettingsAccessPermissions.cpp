/*
 * Shows one user's rights as ticked tokens in a tree and turns the ticks back into the text of
 * that user's entry. The constructor builds the tree, Load ticks it from the entry, and ApplyOwn
 * rebuilds the entry from it. The list belongs to the caller and is shared by reference, so the
 * entry is looked up anew in each step instead of being remembered by position. m_bSetting
 * separates changes made by code from the user's clicks, which both arrive at OnItemChanged.
 * CanLeave guards against a list in which nobody holds the settings right.
 */
#include "viewer/settings/access/SettingsAccessPermissions.h"

#include "viewer/resources/StringTable.h"
#include "viewer/settings/access/AccessUsers.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/utils/LookKit.h"

#include <QVBoxLayout>

using namespace settings_kit;

CSettingsAccessPermissions::CSettingsAccessPermissions(const SettingsContext& context,
                                                       std::vector<std::string>& arrUsers, std::string strUser,
                                                       std::function<std::string()> fnNewKey, QWidget* pParent)
    : CSettingsPage(pParent),
      m_context(context),
      m_arrUsers(arrUsers),
      m_strUser(std::move(strUser)),
      m_fnNewKey(std::move(fnNewKey))
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Text("Set the preferred permissions of the user that will be used to access the selected "
                            "Zandrel server.",
                            this));
    m_pTree = new QTreeWidget(this);
    m_pTree->setHeaderHidden(true);
    m_pTree->setAccessibleName("Permissions");
    QPalette palette = m_pTree->palette();
    palette.setColor(QPalette::Text, look::kText);
    m_pTree->setPalette(palette);
    for (const access_users::PermissionGroup& group : access_users::PermissionGroups()) {
        auto* pGroup = new QTreeWidgetItem(m_pTree, {QString::fromStdString(LoadString(group.nCaption))});
        QFont bold = pGroup->font(0);
        bold.setBold(true);
        pGroup->setFont(0, bold);
        // Leaving out the selectable flag means a row can be ticked but not highlighted.
        pGroup->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        pGroup->setCheckState(0, Qt::Unchecked);
        for (const unsigned nToken : group.arrTokens) {
            auto* pToken = new QTreeWidgetItem(pGroup, {QString::fromStdString(LoadString(nToken))});
            pToken->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            pToken->setCheckState(0, Qt::Unchecked);
        }
        // CanLeave reads the first token of this group, so the group must be present and that
        // token must stay first in it.
        if (group.nCaption == PERM_GROUP_SETTINGS)
            m_pSettingsGroup = pGroup;
    }
    pLayout->addWidget(m_pTree, 1);
    const CheckAllLinks links = AddCheckAllLinks(*pLayout, this, [this](bool bTicked) { CheckAll(bTicked); });
    m_pCheckAll = links.pCheckAll;
    m_pUncheckAll = links.pUncheckAll;

    // Connected after the tree is filled, so the initial setCheckState calls do not reach
    // OnItemChanged and mark the page modified.
    connect(m_pTree, &QTreeWidget::itemChanged, this, &CSettingsAccessPermissions::OnItemChanged);
}

// Call this with m_bSetting on. Otherwise ticking the group box because one token is held would
// run OnItemChanged, which would tick the group's other tokens too.
void CSettingsAccessPermissions::ShowGroup(QTreeWidgetItem* pGroup, bool bTicked)
{
    pGroup->setCheckState(0, bTicked ? Qt::Checked : Qt::Unchecked);
    pGroup->setExpanded(bTicked);
}

QTreeWidgetItem* CSettingsAccessPermissions::Token(const std::string& strToken) const
{
    for (int g = 0; g < m_pTree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* pGroup = m_pTree->topLevelItem(g);
        for (int t = 0; t < pGroup->childCount(); ++t) {
            if (pGroup->child(t)->text(0).toStdString() == strToken)
                return pGroup->child(t);
        }
    }
    return nullptr;
}

void CSettingsAccessPermissions::Load(const CZandrelDoc&)
{
    // The key is asked for while it is still empty, so a later Load keeps the one obtained first.
    if (m_strUser.empty() && m_fnNewKey)
        m_strUser = m_fnNewKey();
    const int nEntry = access_users::FindUser(m_arrUsers, m_strUser);
    // A user not yet in the list starts with everything ticked. CheckAll also marks the page
    // modified, which the path for an existing user does not.
    if (nEntry < 0) {
        CheckAll(true);
        m_pTree->scrollToItem(m_pTree->topLevelItem(0));
        return;
    }
    const std::string& strEntry = m_arrUsers[size_t(nEntry)];
    // The rights start after the first ";": "bob;A;B;" gives "A;B;". Without any ";", find returns
    // npos, npos + 1 wraps to 0 and the whole entry is searched.
    const std::string strRights = strEntry.substr(std::min(strEntry.size(), strEntry.find(';') + 1));
    m_bSetting = true;
    for (int g = 0; g < m_pTree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* pGroup = m_pTree->topLevelItem(g);
        bool bAny = false;
        for (int t = 0; t < pGroup->childCount(); ++t) {
            QTreeWidgetItem* pToken = pGroup->child(t);
            // The token as a whole token of the rights: at their start or
            // after a ";".
            const std::string strToken = pToken->text(0).toStdString() + ";";
            // In "A;B;" the token A matches at the start and B matches as ";B;". In "XA;" the
            // token A matches neither way, so a token that ends another's name is not ticked by
            // mistake.
            const bool bTicked = strRights.starts_with(strToken) || strRights.find(";" + strToken) != std::string::npos;
            pToken->setCheckState(0, bTicked ? Qt::Checked : Qt::Unchecked);
            bAny = bAny || bTicked;
        }
        // A group shows as ticked and open as soon as one of its tokens is held, so its tick does
        // not mean that the user has the whole group.
        ShowGroup(pGroup, bAny);
    }
    m_bSetting = false;
    m_pTree->scrollToItem(m_pTree->topLevelItem(0));
}

void CSettingsAccessPermissions::OnItemChanged(QTreeWidgetItem* pItem)
{
    if (m_bSetting)
        return;
    SetModified();
    // A token's own click stops here: the group box keeps its state even when its last token is
    // cleared.
    if (pItem->parent())
        return;
    // A group's box: its tokens follow it.
    m_bSetting = true;
    const bool bTicked = pItem->checkState(0) == Qt::Checked;
    for (int t = 0; t < pItem->childCount(); ++t)
        pItem->child(t)->setCheckState(0, bTicked ? Qt::Checked : Qt::Unchecked);
    pItem->setExpanded(bTicked);
    m_bSetting = false;
}

void CSettingsAccessPermissions::CheckAll(bool bTicked)
{
    // With the handler muted, the loop does not report each box; SetModified is called once at the
    // end.
    m_bSetting = true;
    for (int g = 0; g < m_pTree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* pGroup = m_pTree->topLevelItem(g);
        for (int t = 0; t < pGroup->childCount(); ++t)
            pGroup->child(t)->setCheckState(0, bTicked ? Qt::Checked : Qt::Unchecked);
        ShowGroup(pGroup, bTicked);
    }
    m_bSetting = false;
    SetModified();
}

bool CSettingsAccessPermissions::CanLeave()
{
    if (m_pSettingsGroup->child(0)->checkState(0) == Qt::Checked
        || access_users::OtherHoldsAccessSettings(m_arrUsers, m_strUser))
        return true;
    m_context.fnMessage(QMessageBox::Information, IDS_ACCESS_SETTINGS_NEEDED);
    return false;
}

bool CSettingsAccessPermissions::ApplyOwn()
{
    const int nEntry = access_users::FindUser(m_arrUsers, m_strUser);
    // With no entry there is nothing to update, and that counts as success. For a new user, the
    // page that appends the entry must therefore have run its ApplyOwn before this one.
    if (nEntry < 0)
        return true;
    std::string strRights;
    for (int g = 0; g < m_pTree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* pGroup = m_pTree->topLevelItem(g);
        for (int t = 0; t < pGroup->childCount(); ++t) {
            if (pGroup->child(t)->checkState(0) == Qt::Checked)
                strRights += pGroup->child(t)->text(0).toStdString() + ";";
        }
    }
    std::string& strEntry = m_arrUsers[size_t(nEntry)];
    // Everything before the first ";" is kept and the rest is replaced: "bob;A;B;" with just B
    // ticked becomes "bob;B;". A token the tree does not show is dropped.
    strEntry = strEntry.substr(0, strEntry.find(';')) + ";" + strRights;
    return true;
}
