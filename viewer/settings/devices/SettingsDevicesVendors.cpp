/*
 * Supplies the input part of a text list page: an editable combo whose choices are gathered from
 * the known devices just before the list drops down. The base page asks for the text through
 * InputText and InputReady and empties it through ClearInput. Both typing and picking lead to
 * UpdateAdd, which keeps the "Add" state in step with the input.
 */
#include "viewer/settings/devices/SettingsDevicesVendors.h"

#include "viewer/core/hub/DataHub.h"
#include "viewer/settings/kit/SettingsListMembers.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QLineEdit>

#include <algorithm>
#include <functional>

namespace {

// A drop-down that runs a step before its list opens.
class CFillingCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> m_fnBeforePopup;

    // The step runs before the base call, so the popup opens on the refreshed items.
    void showPopup() override
    {
        if (m_fnBeforePopup)
            m_fnBeforePopup();
        QComboBox::showPopup();
    }
};

} // namespace

CSettingsDevicesVendors::CSettingsDevicesVendors(const SettingsContext& context, QWidget* pParent)
    : CSettingsTextListPage(context, list_members::kDevicesVendors, pParent)
{
    m_pInputLayout->addWidget(settings_kit::Text(
        "Select SNMP vendor's identifications from the list below or type the prefix vendor's identification:", this));
    auto* pCombo = new CFillingCombo(this);
    pCombo->setEditable(true);
    // Without this, pressing Enter would put the typed text into the drop-down's own list.
    pCombo->setInsertPolicy(QComboBox::NoInsert);
    pCombo->setAccessibleName("Vendor identification");
    pCombo->m_fnBeforePopup = [this] { FillVendors(); };
    m_pVendor = pCombo;
    m_pInputLayout->addWidget(m_pVendor);
    connect(m_pVendor, &QComboBox::editTextChanged, this, &CSettingsDevicesVendors::UpdateAdd);
    connect(m_pVendor, &QComboBox::currentIndexChanged, this, &CSettingsDevicesVendors::UpdateAdd);
}

void CSettingsDevicesVendors::FillVendors()
{
    // Opening the list therefore also discards text that was typed but not added.
    m_pVendor->clear();
    m_pVendor->clearEditText();
    const std::shared_ptr<const HubDevices> pDevices = m_context.hub.CopyDevices();
    QStringList arrIds;
    for (const auto& [strKey, pDevice] : pDevices->m_map) {
        if (!pDevice->m_strSysObjectId.empty())
            arrIds << QString::fromStdString(pDevice->m_strSysObjectId);
    }
    // Case decides only between ids that are otherwise equal, which makes the order, and so the
    // spelling kept below, independent of the map's order.
    std::sort(arrIds.begin(), arrIds.end(), [](const QString& a, const QString& b) {
        const int n = a.compare(b, Qt::CaseInsensitive);
        return n != 0 ? n < 0 : a < b;
    });
    QStringList arrOnce;
    for (const QString& strId : arrIds) {
        // Comparing with the last kept id is enough, because the sort has put equal ids next to
        // each other.
        if (arrOnce.isEmpty() || arrOnce.back().compare(strId, Qt::CaseInsensitive) != 0)
            arrOnce << strId;
    }
    m_pVendor->addItems(arrOnce);
    // Filling an empty combo selects its first item; this undoes it, so nothing counts as chosen
    // yet.
    m_pVendor->setCurrentIndex(-1);
    m_pVendor->clearEditText();
}

QString CSettingsDevicesVendors::InputText() const
{
    return m_pVendor->currentText();
}

bool CSettingsDevicesVendors::InputReady() const
{
    return !m_pVendor->currentText().isEmpty();
}

void CSettingsDevicesVendors::ClearInput()
{
    m_pVendor->clear();
    m_pVendor->clearEditText();
}
