#pragma once
// "Device Information" and "Node Information": the administrator's free
// note about one device or node, kept in the server's settings (the device
// notes or the node notes list) as one entry of the item's MAC, "/" and the
// text as typed, line breaks as CR LF. OK reads the server's settings
// afresh, replaces, removes (empty text) or appends the item's entry and
// hands the settings to the service; when that fails the user is told
// (20044) and the dialog stays open with its text. Cancel changes nothing.
#include <QDialog>
#include <QString>

#include <functional>
#include <string>

class CDataHub;
class QPlainTextEdit;
class QPushButton;

class CItemNotesDlg : public QDialog {
public:
    enum class Item {
        Device,
        Node
    };

    // The MAC (the item's key), the shown address and the shown name, as
    // the monitor's list has them.
    CItemNotesDlg(Item item, CDataHub& hub, std::string strMac, std::string strAddress, std::string strName,
                  QWidget* pParent = nullptr);

    void accept() override; // OK

    // Tells the user a text of the string table with the error icon; tests
    // replace it.
    std::function<void(unsigned nText)> m_fnError;

    QPlainTextEdit* m_pNote;
    QPushButton* m_pOk;
    QPushButton* m_btnCancel;

    // The text as the edit control has it ("\n" between lines) and as the
    // entry stores it (CR LF between lines).
    static std::string StoredText(const QString& strTyped);
    static QString TypedText(const std::string& strStored);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    Item m_item;
    CDataHub& m_hub;
    std::string m_strMac;
    std::string m_strAddress;
    std::string m_strName;
};
