#pragma once
// The Snmp area: the wait and retry counts of every query (typed, or
// stepped by their arrows), the public community, the communities and SNMPv3
// switches with links to their sheets. A stored count outside its range
// shows at the nearest end and is stored so by the next Save.
#include "viewer/settings/kit/SettingsAreaPanel.h"

#include <QSpinBox>

class CSettingsSnmp : public CSettingsAreaPanel {
    Q_OBJECT
public:
    explicit CSettingsSnmp(const SettingsContext& context, QWidget* pParent = nullptr);

    void WriteSaveRows(CZandrelDoc& doc) const override;

    QSpinBox* m_pTimeout; // 1035 with 1053: milliseconds, 1000 to 10000, arrows step 1000
    QSpinBox* m_pRetries; // 1036 with 1061: 1 to 100

protected:
    void Fill(const CZandrelDoc& doc) override;
};
