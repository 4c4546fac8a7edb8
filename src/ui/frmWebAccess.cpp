/*
 * Fetches and shows one page at a time. Becoming the active window can lead through event() and
 * Activate() to open(), as can a clicked link; open() hands a local file to the browser itself and
 * requests a web address over the network. When the reply finishes, showReply() decodes the body
 * with pageText() and displays it, or shows the error. reply_ marks the request that counts:
 * opening another page or closing the window aborts it, and a reply that is no longer current is
 * discarded.
 */
#include "ui/frmWebAccess.h"

#include "ui/Captions.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"
#include "core/modCommon.h"

#include <QDir>
#include <QGuiApplication>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QWindow>

namespace {
// In twips: the button is 81 x 25 pixels.
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;

// The page's text in the character set its server names, else the one its
// own head names; UTF-8 when neither does.
QString pageText(const QByteArray& body, const QString& contentType) {
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9._:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString name = charset.match(contentType).captured(1);
    // Latin-1 turns each byte into one character, so the head can be searched before its encoding
    // is known; only the first 1024 bytes are looked at.
    if (name.isEmpty()) name = charset.match(QString::fromLatin1(body.left(1024))).captured(1);
    QStringDecoder decoder(name.isEmpty() ? "UTF-8" : name.toLatin1().constData());
    // A name the decoder does not know also ends in UTF-8.
    if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}
} // namespace

frmWebAccess::frmWebAccess(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmWebAccess"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    brwAbsence = new QTextBrowser(this);
    brwAbsence->setObjectName(QStringLiteral("brwAbsence"));
    // If the browser followed links itself, a click would bypass the check in the anchorClicked
    // handler below.
    brwAbsence->setOpenLinks(false);
    brwAbsence->hide();
    // Another program taking the focus leaves the program no focus window;
    // a window of the program's own (its popups aside) takes it.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window && window != windowHandle() && window->type() != Qt::Popup && window->type() != Qt::ToolTip)
            otherWindowInFront_ = true;
    });
    connect(brwAbsence, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) {
                // A page from the web may only lead to other web pages, never
                // to a file of this computer.
                const QUrl base = brwAbsence->document()->baseUrl();
                // A relative link needs the page's address: 'next.html' on 'dir/page.html' leads
                // to 'dir/next.html'.
                const QUrl target = base.resolved(link);
                if (!base.isLocalFile() && target.isLocalFile()) return;
                open(target);
            });
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    setWindowTitle(QStringLiteral("TALLYRA VERSION " TALLYRA_VERSION ":"));
    SetCaptions(this, {{"cmdOK", "Close", "Fermer"}});

    // Laid out once, in twips, from the screen's size.
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1024, 768);
    const int width = pixelsToTwips(screen.width()) - 200;
    const int height = pixelsToTwips(screen.height()) - 600;
    setGeometry(twipsRect(100, 100, width, height));
    // On a screen 768 pixels high the height is 11520 - 600 = 10920, so the button starts at 9982;
    // the browser, placed next, ends at 60 + 9920 = 9980, just above it.
    cmdOK->setGeometry(twipsRect(width / 2 - kButtonWidth / 2, int(height - 2.5 * kButtonHeight), kButtonWidth,
                                 kButtonHeight));
    brwAbsence->setGeometry(twipsRect(60, 60, width - 100, height - 1000));
}

QUrl frmWebAccess::AddressToUrl(const QString& address) {
    const QString trimmed = address.trimmed();
    // Paths are tested first, because a drive letter would be read as a scheme. An address such as
    // 'host:8080' parses with the scheme 'host' and so gets the https prefix too.
    if (QDir::isAbsolutePath(trimmed)) return QUrl::fromLocalFile(trimmed);
    const QUrl url(trimmed);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file"))
        return url;
    return QUrl(QStringLiteral("https://") + trimmed);
}

bool frmWebAccess::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && (!activatedOnce_ || otherWindowInFront_)) {
        activatedOnce_ = true;
        otherWindowInFront_ = false;
        Activate();
    }
    return QDialog::event(e);
}

void frmWebAccess::Activate() {
    // The download suggestion told the user to run the downloaded file
    // straight away; nothing here is installed that way, so none is shown.
    msInstructionsToDisplay.clear();
    brwAbsence->show();
    open(AddressToUrl(modCommon::gsWebAddress));
}

void frmWebAccess::open(const QUrl& url) {
    // abort() emits finished at once, while reply_ is still the old request; showReply() then sees
    // the cancellation and leaves the page alone.
    if (reply_) reply_->abort();
    brwAbsence->document()->setBaseUrl(url);
    if (url.isLocalFile()) {
        brwAbsence->setSource(url);
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return;
    QNetworkRequest request(url);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network_.get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        // The reply is still emitting its signal here, so its deletion has to wait for the event
        // loop.
        reply->deleteLater();
        if (reply == reply_) showReply(reply, url);
    });
}

void frmWebAccess::showReply(QNetworkReply* reply, const QUrl& url) {
    if (reply->error() == QNetworkReply::OperationCanceledError) return;
    if (reply->error() != QNetworkReply::NoError) {
        brwAbsence->setPlainText(modCommon::Tr("The page could not be opened:", "La page n'a pu être affichée:") +
                                 QStringLiteral("\n") + url.toString() + QStringLiteral("\n") + reply->errorString());
        return;
    }
    const QByteArray body = reply->readAll();
    // After a redirect, relative links must resolve against the address the page finally came
    // from.
    brwAbsence->document()->setBaseUrl(reply->url().isValid() ? reply->url() : url);
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    // The header may go on after the type, as in 'text/plain; charset=utf-8', hence the prefix
    // test.
    if (type.startsWith(QLatin1String("text/plain"))) brwAbsence->setPlainText(pageText(body, type));
    else brwAbsence->setHtml(pageText(body, type));
}

void frmWebAccess::done(int result) {
    msInstructionsToDisplay.clear();
    // A page still loading must not appear after the window closes.
    if (reply_) reply_->abort();
    activatedOnce_ = false;  // the next display opens its page again
    QDialog::done(result);
}
