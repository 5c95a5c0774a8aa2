/*
 * Builds a new SmtpPolicy from the environment at each call; an unset CA variable leaves strCaFile
 * empty, since getenv's null is not assigned.
 */
#include "service/alerts/email/SmtpPolicy.h"

#include "service/platform/DaemonConfig.h"

#include <cstdlib>

SmtpPolicy ReadSmtpPolicy()
{
    SmtpPolicy policy;
    if (const char* pszFile = std::getenv("ZANDREL_SMTP_CA_FILE"))
        policy.strCaFile = pszFile;
    policy.bNoCertificateCheck = IsConfigSwitchOn("ZANDREL_SMTP_NO_CERT_CHECK");
    policy.bAllowClearLogin = IsConfigSwitchOn("ZANDREL_SMTP_ALLOW_CLEAR_LOGIN");
    return policy;
}
