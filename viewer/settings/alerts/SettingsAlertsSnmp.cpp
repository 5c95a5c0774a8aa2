/*
 * Moves the trap settings between CZandrelDoc and the page. Load fills the widgets from the
 * document, the click handlers keep the two text fields' enabled state in step and call
 * SetModified, and Apply writes the chosen form and version back. The form (public or enterprise)
 * and the version (SNMPv1 or SNMPv3) are two independent radio choices. The handlers listen to
 * clicked and textEdited, which Qt emits for user actions but not for setChecked or setText, so
 * filling the page in Load does not mark it as modified.
 */
#include "viewer/settings/alerts/SettingsAlertsSnmp.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QGridLayout>
#include <QVBoxLayout>

using namespace settings_kit;

CSettingsAlertsSnmp::CSettingsAlertsSnmp(const SettingsContext&, QWidget* pParent)
    : CSettingsPage(pParent),
      m_pPublic(new QRadioButton("Use public experimental traps", this)),
      m_pEnterprise(new QRadioButton("Use specific private enterprise traps", this)),
      m_pV1(new QRadioButton("Send SNMPv1 trap using community:", this)),
      m_pV3(new QRadioButton("Send SNMPv3 trap using Zandrel snmp parameters.", this)),
      m_pCommunity(new QLineEdit(this)),
      m_pEnterpriseId(new QLineEdit(this))
{
    m_pCommunity->setAccessibleName("Trap community");
    m_pEnterpriseId->setAccessibleName("SNMP enterprise id");
    // All four radio buttons have this page as parent, and Qt makes such siblings exclusive by
    // default. The two groups split them into pairs; without them, checking SNMPv1 would uncheck
    // the enterprise button.
    m_form.addButton(m_pPublic);
    m_form.addButton(m_pEnterprise);
    m_version.addButton(m_pV1);
    m_version.addButton(m_pV3);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Text("Select the preferred snmp parameters that will be used for sending alert traps.", this));
    pLayout->addWidget(m_pPublic);
    pLayout->addWidget(m_pEnterprise);
    pLayout->addWidget(
        Text("Set the snmp version that will be used for sending traps to your preferred snmp managers.", this));
    auto* pGrid = new QGridLayout;
    pGrid->addWidget(m_pV1, 0, 0);
    pGrid->addWidget(m_pCommunity, 0, 1);
    pGrid->addWidget(m_pV3, 1, 0, 1, 2);
    pLayout->addLayout(pGrid);
    pLayout->addWidget(Text("Set the base enterprise object id that will be used for sending traps to your preferred "
                            "snmp managers.",
                            this));
    auto* pOid = new QGridLayout;
    pOid->addWidget(Text("SNMP enterprise id:", this), 0, 0);
    pOid->addWidget(m_pEnterpriseId, 0, 1);
    pLayout->addLayout(pOid);
    pLayout->addStretch();

    connect(m_pPublic, &QRadioButton::clicked, this, [this] {
        m_pCommunity->setEnabled(false);
        m_pEnterpriseId->setEnabled(false);
        SetModified();
    });
    connect(m_pEnterprise, &QRadioButton::clicked, this, [this] {
        m_pEnterpriseId->setEnabled(true);
        // setChecked emits no clicked signal, so the SNMPv1 handler below does not run and the
        // community field has to be enabled here. A click on this button returns the version to
        // SNMPv1 even if SNMPv3 was selected.
        m_pV1->setChecked(true);
        m_pCommunity->setEnabled(true);
        SetModified();
    });
    connect(m_pV1, &QRadioButton::clicked, this, [this] {
        m_pCommunity->setEnabled(true);
        SetModified();
    });
    connect(m_pV3, &QRadioButton::clicked, this, [this] {
        m_pCommunity->setEnabled(false);
        SetModified();
    });
    for (QLineEdit* pEdit : {m_pCommunity, m_pEnterpriseId})
        connect(pEdit, &QLineEdit::textEdited, this, [this] { SetModified(); });
}

void CSettingsAlertsSnmp::Load(const CZandrelDoc& doc)
{
    m_pCommunity->setEnabled(false);
    m_pEnterpriseId->setEnabled(false);
    // m_bTrapEnterprise alone decides the form; m_bTrapPublic is not read. Both fields are already
    // disabled at this point, so the early return leaves them so.
    if (!doc.m_bTrapEnterprise) {
        m_pPublic->setChecked(true);
        return;
    }
    m_pEnterprise->setChecked(true);
    m_pEnterpriseId->setEnabled(true);
    m_pEnterpriseId->setText(QString::fromStdString(doc.m_strTrapEnterpriseOid));
    // SNMPv1 wins if both flags are set. With neither set, the version buttons keep their state
    // and the community field stays disabled.
    if (doc.m_bTrapV1) {
        m_pV1->setChecked(true);
        m_pCommunity->setText(QString::fromStdString(doc.m_strTrapCommunity));
        m_pCommunity->setEnabled(true);
    } else if (doc.m_bTrapV3) {
        m_pV3->setChecked(true);
    }
}

void CSettingsAlertsSnmp::Apply(CZandrelDoc& doc)
{
    // Public empties both strings but leaves the two version flags as stored. If neither form
    // button is checked, the document is not touched at all.
    if (m_pPublic->isChecked()) {
        doc.m_bTrapPublic = 1;
        doc.m_bTrapEnterprise = 0;
        doc.m_strTrapCommunity.clear();
        doc.m_strTrapEnterpriseOid.clear();
    } else if (m_pEnterprise->isChecked()) {
        doc.m_bTrapPublic = 0;
        doc.m_bTrapEnterprise = 1;
        doc.m_strTrapEnterpriseOid = m_pEnterpriseId->text().toStdString();
        if (m_pV1->isChecked()) {
            doc.m_bTrapV1 = 1;
            doc.m_bTrapV3 = 0;
            doc.m_strTrapCommunity = m_pCommunity->text().toStdString();
        } else if (m_pV3->isChecked()) {
            doc.m_bTrapV1 = 0;
            doc.m_bTrapV3 = 1;
            doc.m_strTrapCommunity.clear();
        }
    }
}
