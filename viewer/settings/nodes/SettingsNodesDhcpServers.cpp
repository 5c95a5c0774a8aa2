/*
 * Gives the text list page an input that is either an address or a name, with two radio buttons
 * choosing which field counts. InputText reads the chosen field, and InputReady is built on it, so
 * both follow the radios. Switching empties the field that is left, and any change to either field
 * runs UpdateAdd.
 */
#include "viewer/settings/nodes/SettingsNodesDhcpServers.h"

#include "viewer/settings/kit/SettingsListMembers.h"
#include "viewer/widgets/IpAddressEdit.h"

#include <QGridLayout>

CSettingsNodesDhcpServers::CSettingsNodesDhcpServers(const SettingsContext& context, QWidget* pParent)
    : CSettingsTextListPage(context, list_members::kNodesDhcpServers, pParent)
{
    auto* pGrid = new QGridLayout;
    m_pByAddress = new QRadioButton("Server address:", this);
    m_pByName = new QRadioButton("Server name:", this);
    m_pAddress = new CIpAddressEdit(this);
    m_pAddress->SetAccessibleName("Server address:");
    m_pName = new QLineEdit(this);
    m_pName->setAccessibleName("Server name:");
    m_pName->setEnabled(false);
    // Matches the disabled name field above; setChecked emits no clicked, so OnRadio does not run
    // to arrange this.
    m_pByAddress->setChecked(true);
    pGrid->addWidget(m_pByAddress, 0, 0);
    pGrid->addWidget(m_pAddress, 0, 1);
    pGrid->addWidget(m_pByName, 1, 0);
    pGrid->addWidget(m_pName, 1, 1);
    m_pInputLayout->addLayout(pGrid);
    connect(m_pByAddress, &QRadioButton::clicked, this, &CSettingsNodesDhcpServers::OnRadio);
    connect(m_pByName, &QRadioButton::clicked, this, &CSettingsNodesDhcpServers::OnRadio);
    connect(m_pAddress, &CIpAddressEdit::changed, this, &CSettingsNodesDhcpServers::UpdateAdd);
    connect(m_pName, &QLineEdit::textChanged, this, &CSettingsNodesDhcpServers::UpdateAdd);
}

// Serves both buttons. They share a parent and so exclude each other, which makes one check state
// enough.
void CSettingsNodesDhcpServers::OnRadio()
{
    const bool bAddress = m_pByAddress->isChecked();
    if (bAddress)
        m_pName->clear();
    else
        m_pAddress->Clear();
    m_pName->setEnabled(!bAddress);
    m_pAddress->setEnabled(bAddress);
    // Comes after the enabling above, because a disabled widget cannot take the focus.
    if (bAddress)
        m_pAddress->setFocus();
    else
        m_pName->setFocus();
    UpdateAdd();
}

QString CSettingsNodesDhcpServers::InputText() const
{
    return m_pByAddress->isChecked() ? m_pAddress->Text() : m_pName->text();
}

bool CSettingsNodesDhcpServers::InputReady() const
{
    return !InputText().isEmpty();
}

// Empties both fields but keeps the radio choice, so the next server is entered the same way.
void CSettingsNodesDhcpServers::ClearInput()
{
    m_pAddress->Clear();
    m_pName->clear();
}
