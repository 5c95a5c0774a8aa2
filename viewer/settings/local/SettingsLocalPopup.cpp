/*
 * Shows the stored alert options as widgets and writes them back when the page is applied. The
 * constructor leaves everything under the first box disabled; Load then opens up what the stored
 * values call for, and the click handlers do the same as the user ticks boxes. The slider counts
 * tens of seconds while the settings hold seconds, so Load divides by 10 and ApplyOwn multiplies
 * by 10. An unticked box is stored as 0 or as an empty path, which is also how Load recognises an
 * option that is off.
 */
#include "viewer/settings/local/SettingsLocalPopup.h"

#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace settings_kit;

CSettingsLocalPopup::CSettingsLocalPopup(const SettingsContext& context, QWidget* pParent)
    : CSettingsPage(pParent),
      m_context(context)
{
    // The button's handler calls through this member at click time, so a function put here after
    // construction is the one that runs.
    m_fnBrowseSound = [this] { return QFileDialog::getOpenFileName(this, QString(), QString(), "Sounds (*.wav)"); };
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Text("Set the popup options that will be used for display the popup alerts on your computer.", this));
    m_boxPopups = Check("Enable Popup Alerts", this);
    pLayout->addWidget(m_boxPopups);
    auto* pGroup = new QGroupBox(this);
    pGroup->setAccessibleName("Enable Popup Alerts");
    auto* pGrid = new QGridLayout(pGroup);

    m_boxTimeout = Check("Enable popup timeout", pGroup);
    m_lblTimeout =
        Text("Use this option to automatically close the popup windows after specified period of seconds.", pGroup);
    m_lblTimeout->setWordWrap(true);
    m_sldTimeout = new QSlider(Qt::Horizontal, pGroup);
    m_sldTimeout->setAccessibleName("Popup timeout");
    m_sldTimeout->setRange(1, 10);
    m_sldTimeout->setTickPosition(QSlider::TicksBelow);
    m_lblSeconds = Text("0", pGroup);
    m_lblSeconds->setMinimumWidth(30);
    m_lblSeconds->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblUnit = Text("seconds.", pGroup);
    pGrid->addWidget(m_boxTimeout, 0, 0, 1, 3);
    pGrid->addWidget(m_lblTimeout, 1, 0, 1, 3);
    pGrid->addWidget(m_sldTimeout, 2, 0);
    pGrid->addWidget(m_lblSeconds, 2, 1);
    pGrid->addWidget(m_lblUnit, 2, 2);

    m_boxSound = Check("Enable popup sound", pGroup);
    m_lblSound = Text("Use this option to select specific sound file that will be played automatically when popup "
                      "windows are opened.",
                      pGroup);
    m_lblSound->setWordWrap(true);
    m_editSound = new QLineEdit(pGroup);
    m_editSound->setAccessibleName("Popup sound");
    m_btnBrowse = new QPushButton("Browse...", pGroup);
    m_btnBrowse->setAccessibleName("Browse...");
    pGrid->addWidget(m_boxSound, 3, 0, 1, 3);
    pGrid->addWidget(m_lblSound, 4, 0, 1, 3);
    pGrid->addWidget(m_editSound, 5, 0);
    pGrid->addWidget(m_btnBrowse, 5, 1, 1, 2);
    pLayout->addWidget(pGroup);
    pLayout->addStretch();

    // A box emits clicked for the user's action but not for setChecked. Load can therefore tick
    // boxes without running these handlers, and OnPopupsClicked has to call the other two itself.
    connect(m_boxPopups, &QCheckBox::clicked, this, &CSettingsLocalPopup::OnPopupsClicked);
    connect(m_boxTimeout, &QCheckBox::clicked, this, &CSettingsLocalPopup::OnTimeoutClicked);
    connect(m_boxSound, &QCheckBox::clicked, this, &CSettingsLocalPopup::OnSoundClicked);
    // Unlike clicked, valueChanged also fires when code moves the slider. Code that sets the value
    // blocks the signal first, or the page would count as modified.
    connect(m_sldTimeout, &QSlider::valueChanged, this, [this] {
        ShowSeconds();
        SetModified();
    });
    // textEdited stays silent on setText and clear, so loading a path does not mark the page; the
    // browse handler below must do so itself.
    connect(m_editSound, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_btnBrowse, &QPushButton::clicked, this, [this] {
        const QString strFile = m_fnBrowseSound();
        if (!strFile.isEmpty()) {
            m_editSound->setText(strFile);
            SetModified();
        }
    });
    // Everything below the first box waits for it.
    for (QWidget* p : std::initializer_list<QWidget*> {m_boxTimeout, m_lblTimeout, m_sldTimeout, m_lblSeconds,
                                                       m_lblUnit, m_boxSound, m_lblSound, m_editSound, m_btnBrowse})
        p->setEnabled(false);
}

// Leaves the label alone while the slider is disabled, so callers enable the slider first. Slider
// position 3 shows as "30".
void CSettingsLocalPopup::ShowSeconds()
{
    if (m_sldTimeout->isEnabled())
        m_lblSeconds->setText(QString::number(m_sldTimeout->value() * 10));
}

// Only ticks and enables, never the reverse, so it counts on the state the constructor left.
void CSettingsLocalPopup::Load(const CZandrelDoc&)
{
    if (!m_context.pViewerSettings)
        return;
    const CViewerSettings& settings = m_context.pViewerSettings->Settings();
    // Lasts to the end of the method and so covers the setValue below; the label is then refreshed
    // by hand.
    const QSignalBlocker block(m_sldTimeout);
    // With alerts off, a stored timeout or sound is not shown, and applying the untouched page
    // writes them as 0 and empty.
    if (settings.m_bViewPopupAlerts == 0)
        return;
    m_boxPopups->setChecked(true);
    for (QWidget* p : std::initializer_list<QWidget*> {m_boxTimeout, m_lblTimeout, m_boxSound, m_lblSound})
        p->setEnabled(true);
    if (settings.m_nViewPopupTimeout > 0) {
        m_boxTimeout->setChecked(true);
        for (QWidget* p : std::initializer_list<QWidget*> {m_sldTimeout, m_lblSeconds, m_lblUnit})
            p->setEnabled(true);
        // Whole-number division, then the slider's range: 45 gives 4 and shows 40 seconds, 5 gives
        // 0 and is held at 1, 300 gives 30 and is held at 10.
        m_sldTimeout->setValue(settings.m_nViewPopupTimeout / 10);
        ShowSeconds();
    }
    if (!settings.m_strViewPopupSound.empty()) {
        m_boxSound->setChecked(true);
        m_editSound->setEnabled(true);
        m_btnBrowse->setEnabled(true);
        m_editSound->setText(QString::fromStdString(settings.m_strViewPopupSound));
    }
}

void CSettingsLocalPopup::OnPopupsClicked()
{
    const bool bOn = m_boxPopups->isChecked();
    m_boxTimeout->setChecked(bOn);
    m_boxSound->setChecked(false);
    for (QWidget* p : std::initializer_list<QWidget*> {m_boxTimeout, m_lblTimeout, m_boxSound, m_lblSound})
        p->setEnabled(bOn);
    // These read the boxes' check states, so they run after both boxes have been set.
    OnTimeoutClicked();
    OnSoundClicked();
    SetModified();
}

void CSettingsLocalPopup::OnTimeoutClicked()
{
    const bool bOn = m_boxTimeout->isChecked();
    {
        // Without the block, valueChanged would run ShowSeconds while the slider still has its old
        // enabled state. The label is written once that state is right.
        const QSignalBlocker block(m_sldTimeout);
        m_sldTimeout->setValue(bOn ? 1 : 0); // 0 holds at the low end
    }
    for (QWidget* p : std::initializer_list<QWidget*> {m_sldTimeout, m_lblSeconds, m_lblUnit})
        p->setEnabled(bOn);
    // Ticking shows "10", the lowest position times 10. When off, ShowSeconds would do nothing, so
    // the zero is written directly.
    if (bOn)
        ShowSeconds();
    else
        m_lblSeconds->setText("0");
    SetModified();
}

void CSettingsLocalPopup::OnSoundClicked()
{
    const bool bOn = m_boxSound->isChecked();
    // Unticking discards the path, so ticking the box again starts from an empty field.
    if (!bOn)
        m_editSound->clear();
    m_editSound->setEnabled(bOn);
    m_btnBrowse->setEnabled(bOn);
    SetModified();
}

bool CSettingsLocalPopup::ApplyOwn()
{
    if (!m_context.pViewerSettings)
        return false;
    CViewerSettings& settings = m_context.pViewerSettings->Edit();
    settings.m_bViewPopupAlerts = m_boxPopups->isChecked() ? 1 : 0;
    // The box decides, not the slider: an unticked timeout is stored as 0 although the slider
    // still stands at 1.
    settings.m_nViewPopupTimeout = m_boxTimeout->isChecked() ? m_sldTimeout->value() * 10 : 0;
    settings.m_strViewPopupSound = m_boxSound->isChecked() ? m_editSound->text().toStdString() : std::string();
    return m_context.pViewerSettings->SaveLocalSettings();
}
