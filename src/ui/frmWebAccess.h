#pragma once
// The page viewer: shows the page at modCommon::gsWebAddress in an embedded
// browser. Web pages are fetched over http(s) and shown as rich text; no
// script runs. An address without a scheme is opened over https.
#include <QDialog>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrl>

class QNetworkReply;
class QPushButton;
class QTextBrowser;

class frmWebAccess : public QDialog {
    Q_OBJECT
public:
    explicit frmWebAccess(QWidget* parent = nullptr);

    // "Downloading Redemption" once asked for a download suggestion; the
    // viewer empties it at its next activation and when it closes.
    QString msInstructionsToDisplay;

    QTextBrowser* brwAbsence;
    QPushButton* cmdOK;

    // Each time the viewer becomes the active window: opens gsWebAddress.
    void Activate();
    // The address as the viewer opens it.
    static QUrl AddressToUrl(const QString& address);

protected:
    bool event(QEvent* event) override;
    void done(int result) override;

private:
    void open(const QUrl& url);
    void showReply(QNetworkReply* reply, const QUrl& url);

    QNetworkAccessManager network_;
    QPointer<QNetworkReply> reply_;
    // The page opens at the first activation and again only after another
    // window of the program was in front: a return from another program
    // keeps the page the user followed or scrolled.
    bool activatedOnce_ = false;
    bool otherWindowInFront_ = false;
};
