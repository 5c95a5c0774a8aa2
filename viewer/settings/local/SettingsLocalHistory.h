#pragma once
// The "History" page of "View Options": whether the detail pages show the
// ports' and the nodes' history statistics. OK stores the viewer's
// options.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QCheckBox>

class CSettingsLocalHistory : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsLocalHistory(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "History"; }
    void Load(const CZandrelDoc& doc) override;
    bool ApplyOwn() override;

    QCheckBox* m_boxPorts; // 1001
    QCheckBox* m_boxNodes; // 1002

private:
    const SettingsContext& m_context;
};
