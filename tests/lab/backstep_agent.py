#!/usr/bin/python3
"""A broken SNMPv1 agent for the lab: every GETNEXT is answered with the
identifier 1.3.6.1.2.1.1.1.0 and the text "backstep", whatever was asked, so a
walk that starts past that identifier sees an answer that does not increase.
GET is answered the same way. Usage: backstep_agent.py ADDRESS"""
import socket
import sys

from pyasn1.codec.ber import decoder, encoder
from pysnmp.proto import api

ANSWER_OID = (1, 3, 6, 1, 2, 1, 1, 1, 0)


def main():
    proto = api.protoModules[api.protoVersion1]
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((sys.argv[1], 161))
    while True:
        data, peer = sock.recvfrom(65535)
        try:
            msg, _ = decoder.decode(data, asn1Spec=proto.Message())
        except Exception:
            continue
        req = proto.apiMessage.getPDU(msg)
        if not req.isSameTypeWith(proto.GetNextRequestPDU()) and \
                not req.isSameTypeWith(proto.GetRequestPDU()):
            continue
        rsp_msg = proto.apiMessage.getResponse(msg)
        rsp = proto.apiMessage.getPDU(rsp_msg)
        count = len(proto.apiPDU.getVarBinds(req))
        proto.apiPDU.setVarBinds(
            rsp, [(ANSWER_OID, proto.OctetString('backstep'))] * count)
        sock.sendto(encoder.encode(rsp_msg), peer)


if __name__ == '__main__':
    main()
