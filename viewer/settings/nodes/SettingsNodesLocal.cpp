/*
 * Shows two yes/no discovery settings of the document as check boxes. Load reads them from the
 * document and Apply writes them to the one it is given; in between, clicks and the default link
 * change only the boxes and mark the page as modified.
 */
#include "viewer/settings/nodes/SettingsNodesLocal.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/widgets/LinkLabel.h"

#include <QGroupBox>
#include <QVBoxLayout>

using namespace settings_kit;

CSettingsNodesLocal::CSettingsNodesLocal(const SettingsContext&, QWidget* pParent)
    : CSettingsPage(pParent)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Text("Set the preferred local nodes scanning options that will be used for nodes discovery.", this));
    // Builds one titled group and returns its box for the caller to keep. The click connection is
    // made here, so a further box added this way also marks the page.
    const auto addGroup = [this, pLayout](const char* pszGroup, const char* pszLine, const char* pszBox) {
        auto* pGroup = new QGroupBox(pszGroup, this);
        auto* pGroupLayout = new QVBoxLayout(pGroup);
        pGroupLayout->addWidget(Text(pszLine, pGroup));
        QCheckBox* pBox = Check(pszBox, pGroup);
        pGroupLayout->addWidget(pBox);
        pLayout->addWidget(pGroup);
        connect(pBox, &QCheckBox::clicked, this, [this] { SetModified(); });
        return pBox;
    };
    m_pArp = addGroup("Local ARP", "Use this option to discover nodes addresses from Zandrel server local Arp table.",
                      "Enable nodes discovery from local Arp table");
    m_pSubnets = addGroup("Local Subnet",
                          "Use this option to discover nodes addresses from Zandrel server first local Class-C "
                          "subnets.",
                          "Enable nodes discovery from first local Class-C subnets");
    CLinkLabel* pDefault = PageLink("Set default", this);
    pLayout->addWidget(pDefault, 0, Qt::AlignLeft);
    pLayout->addStretch();
    connect(pDefault, &QPushButton::clicked, this, &CSettingsNodesLocal::SetDefault);
}

// The default is both sources on. setChecked emits no clicked, so the page is marked by hand, even
// if both boxes were ticked already. The document changes only in Apply.
void CSettingsNodesLocal::SetDefault()
{
    m_pArp->setChecked(true);
    m_pSubnets->setChecked(true);
    SetModified();
}

// Any value other than 0 counts as ticked, and Apply writes such a value back as 1.
void CSettingsNodesLocal::Load(const CZandrelDoc& doc)
{
    m_pArp->setChecked(doc.m_bNodesFromArpTable != 0);
    m_pSubnets->setChecked(doc.m_bNodesFromLocalSubnets != 0);
}

void CSettingsNodesLocal::Apply(CZandrelDoc& doc)
{
    doc.m_bNodesFromArpTable = m_pArp->isChecked() ? 1 : 0;
    doc.m_bNodesFromLocalSubnets = m_pSubnets->isChecked() ? 1 : 0;
}
