#pragma once
// What the daemon's own configuration says about mail sessions: how mail
// servers' certificates are checked and whether a password may cross an
// unencrypted session. Read from the environment (the unit takes the
// variables from /etc/default/zandrelsrv); every default is the safe one.
#include <string>

struct SmtpPolicy {
    // ZANDREL_SMTP_CA_FILE: PEM file of the certificate authorities that
    // mail servers' certificates are checked against in place of the
    // system's trust store. Empty: the system's trust store.
    std::string strCaFile;
    // ZANDREL_SMTP_NO_CERT_CHECK=1: certificates and host names are not
    // checked (TLS still encrypts). Off by default.
    bool bNoCertificateCheck = false;
    // ZANDREL_SMTP_ALLOW_CLEAR_LOGIN=1: LOGIN and PLAIN, which send the
    // password itself, may be used on a session without TLS. Off by default.
    bool bAllowClearLogin = false;
};

// The policy from the process environment.
SmtpPolicy ReadSmtpPolicy();
