#!/usr/bin/env bash
# A Postfix server for the mail session tests, all of it in one folder:
#   postfix_server.sh start [PID] DIR   makes certificates, the login database
#                 and the configuration, and starts the server; with PID, the
#                 server is stopped once that process (the test) has ended
#   postfix_server.sh stop DIR
# It listens on 127.0.0.1 only, on fifteen ports, one per security mode and
# login mechanism (port = BASE + 10 * mode + mechanism, BASE from
# ZANDREL_POSTFIX_PORT_BASE, 2520 when unset; two servers with bases 100
# apart run side by side):
#   mode 0 plain, 1 TLS from the start, 2 STARTTLS (AUTH only after it);
#   mechanism 0 no AUTH offered, 1 LOGIN, 2 PLAIN, 3 CRAM-MD5, 4 DIGEST-MD5.
# Ports with a mechanism take mail only after a login; the others take mail
# from 127.0.0.0/8. Every message is put on hold in DIR/queue/hold, where
# postcat shows it. The login is "alice" / "Secret-1^x" in realm zandrel.test.
# The server's certificate is issued to "localhost" by DIR/ca.crt.
# Run it only inside a network namespace of the test's own.
set -euo pipefail
action=$1
dir=$(readlink -f "${!#}")
watch=""
if [ $# -eq 3 ]; then watch=$2; fi
conf=$dir/conf
base=${ZANDREL_POSTFIX_PORT_BASE:-2520}

if [ "$action" = stop ]; then
  postfix -c "$conf" stop >/dev/null 2>&1 || true
  exit 0
fi

mkdir -p "$conf/sasl" "$dir/queue" "$dir/data"
chmod 755 "$dir"
chown postfix "$dir/data"

bash "$(dirname "$0")/make_test_certs.sh" "$dir"

# The login database, readable by the server's own user.
echo -n 'Secret-1^x' | saslpasswd2 -p -c -f "$dir/sasldb2" -u zandrel.test alice
chown postfix "$dir/sasldb2"
mechs=(none LOGIN PLAIN CRAM-MD5 DIGEST-MD5)
for m in 1 2 3 4; do
  cat > "$conf/sasl/smtpd-$m.conf" <<CONF
pwcheck_method: auxprop
auxprop_plugin: sasldb
sasldb_path: $dir/sasldb2
mech_list: ${mechs[$m]}
CONF
done

cat > "$conf/main.cf" <<CONF
compatibility_level = 3.6
queue_directory = $dir/queue
data_directory = $dir/data
maillog_file_prefixes = $dir
maillog_file = $dir/maillog
myhostname = mail.zandrel.test
mydomain = zandrel.test
mydestination =
relayhost =
inet_interfaces = 127.0.0.1
inet_protocols = ipv4
mynetworks = 127.0.0.0/8
alias_maps =
alias_database =
smtpd_tls_cert_file = $dir/server.crt
smtpd_tls_key_file = $dir/server.key
cyrus_sasl_config_path = $conf/sasl
smtpd_sasl_local_domain = zandrel.test
smtpd_sasl_authenticated_header = yes
smtpd_recipient_restrictions = check_recipient_access static:HOLD
CONF

{
  for mode in 0 1 2; do
    for m in 0 1 2 3 4; do
      port=$((base + 10 * mode + m))
      echo "127.0.0.1:$port inet n - n - - smtpd"
      if [ "$m" = 0 ]; then
        echo "  -o smtpd_sasl_auth_enable=no -o smtpd_relay_restrictions=permit_mynetworks,reject"
      else
        echo "  -o smtpd_sasl_auth_enable=yes -o smtpd_sasl_path=smtpd-$m"
        echo "  -o smtpd_relay_restrictions=permit_sasl_authenticated,reject"
      fi
      case $mode in
        1) echo "  -o smtpd_tls_wrappermode=yes -o smtpd_tls_security_level=encrypt" ;;
        2) echo "  -o smtpd_tls_security_level=encrypt -o smtpd_tls_auth_only=yes" ;;
      esac
    done
  done
  cat <<'MASTER'
pickup    unix  n       -       n       60      1       pickup
cleanup   unix  n       -       n       -       0       cleanup
qmgr      unix  n       -       n       300     1       qmgr
tlsmgr    unix  -       -       n       1000?   1       tlsmgr
rewrite   unix  -       -       n       -       -       trivial-rewrite
bounce    unix  -       -       n       -       0       bounce
defer     unix  -       -       n       -       0       bounce
trace     unix  -       -       n       -       0       bounce
verify    unix  -       -       n       -       1       verify
flush     unix  n       -       n       1000?   0       flush
proxymap  unix  -       -       n       -       -       proxymap
proxywrite unix -       -       n       -       1       proxymap
smtp      unix  -       -       n       -       -       smtp
relay     unix  -       -       n       -       -       smtp
showq     unix  n       -       n       -       -       showq
error     unix  -       -       n       -       -       error
retry     unix  -       -       n       -       -       error
discard   unix  -       -       n       -       -       discard
anvil     unix  -       -       n       -       1       anvil
scache    unix  -       -       n       -       1       scache
postlog   unix-dgram n  -       n       -       1       postlogd
MASTER
} > "$conf/master.cf"

postfix -c "$conf" check
postfix -c "$conf" start
if [ -n "$watch" ]; then
  # A test that dies leaves no server behind.
  (
    while kill -0 "$watch" 2>/dev/null; do sleep 1; done
    postfix -c "$conf" stop >/dev/null 2>&1 || true
  ) </dev/null >/dev/null 2>&1 &
fi
# Ready when the last port answers.
for _ in $(seq 1 100); do
  if (exec 3<>/dev/tcp/127.0.0.1/$((base + 24))) 2>/dev/null; then exit 0; fi
  sleep 0.1
done
echo "postfix did not start" >&2
cat "$dir/maillog" >&2 || true
exit 1
