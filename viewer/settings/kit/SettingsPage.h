#pragma once
// One page of a settings sheet. The sheet loads a page the first time it
// is shown, from the settings as the viewer holds them (no fresh read);
// asks the page it leaves whether it may go (a page that refuses keeps its
// tab); and on OK or Apply has every page shown at least once write its
// fields, in tab order, into one settings change (or, on a sheet of the
// viewer's own options, into its own target). A change on the page that is
// to be saved marks it modified, which enables Apply.
#include <QString>
#include <QWidget>

class CZandrelDoc;

class CSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit CSettingsPage(QWidget* pParent = nullptr);

    // The tab's text.
    virtual QString Caption() const = 0;
    // Fills the controls; called once, when the page is first shown.
    virtual void Load(const CZandrelDoc& doc);
    // Whether the page may be left (its input holds); a page that says no
    // tells the user why itself.
    virtual bool CanLeave();
    // Writes the page's fields into the freshly read settings (a sheet of
    // the settings document).
    virtual void Apply(CZandrelDoc& doc);
    // Writes the page's fields into its own target (a sheet of the viewer's
    // options or of a panel's copy); false when that failed.
    virtual bool ApplyOwn();

    bool IsModified() const { return m_bModified; }
    void SetModified(bool bModified = true);

signals:
    void modifiedChanged(bool bModified);

private:
    bool m_bModified = false;
};
