#pragma once
// Transport -1: SMTP through libcurl to the relay of the installation
// settings, a fresh mail item for every message. The relay stands in
// modCommon::gvOutlook (and is its own name space, gvOutlookNamespace); the
// item in gvOutlookMailItem and gvMailItem.
#include "db/DaoError.h"
#include "mail/MailMessage.h"

#include <QString>
#include <memory>

namespace mail {

class MailObject {
public:
    virtual ~MailObject() = default;
};

class SmtpMailItem;

// How the connection to the relay is secured: the Smtp/Security setting,
// raised to STARTTLS required when credentials would go to a relay that is
// not on this machine.
enum class RelayTransport { Plain, StartTls, Tls };
RelayTransport TransportFor(const QString& host, const QString& security, bool credentials);

class SmtpRelay : public MailObject, public std::enable_shared_from_this<SmtpRelay> {
public:
    static std::shared_ptr<SmtpRelay> FromSettings();
    std::shared_ptr<SmtpRelay> GetNamespace() { return shared_from_this(); }
    // Checks that the settings can be used; raises errRelaySettings.
    void Logon() const;
    std::shared_ptr<SmtpMailItem> CreateItem();
    // Raises errSmtpBase + libcurl's code when the relay fails.
    void Send(const CheckedMessage& message) const;
};

class SmtpMailItem : public MailObject {
public:
    explicit SmtpMailItem(std::shared_ptr<SmtpRelay> relay) : relay_(std::move(relay)) {}
    Message message;  // To, Subject, Body and the one attachment
    void Send() const;
    void Display() const;

private:
    std::shared_ptr<SmtpRelay> relay_;
};

// The object a state value holds, as its class; raises error 91 when the
// value is empty or holds another kind of object.
template <class T>
T& MailObjectOf(const std::shared_ptr<MailObject>& object) {
    T* typed = dynamic_cast<T*>(object.get());
    if (!typed) dao::raise(dao::errObjectNotSet);
    return *typed;
}

} // namespace mail
