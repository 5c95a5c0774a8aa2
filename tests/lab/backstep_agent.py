#!/usr/bin/python3
"""A broken SNMPv1 agent for the lab: every GETNEXT is answered with the
identifier 1.3.6.1.2.1.1.1.0 and the text "backstep", whatever was asked, so a
walk that starts past that identifier sees an answer that does not increase.
GET is answered the same way. Usage: backstep_agent.py ADDRESS"""
import sys

from pyasn1.codec.ber import encoder

from lab_agent import PROTO as proto, serve

ANSWER_OID = (1, 3, 6, 1, 2, 1, 1, 1, 0)


def answer(msg, req):
    if not req.isSameTypeWith(proto.GetNextRequestPDU()) and \
            not req.isSameTypeWith(proto.GetRequestPDU()):
        return None
    rsp_msg = proto.apiMessage.getResponse(msg)
    rsp = proto.apiMessage.getPDU(rsp_msg)
    count = len(proto.apiPDU.getVarBinds(req))
    proto.apiPDU.setVarBinds(
        rsp, [(ANSWER_OID, proto.OctetString('backstep'))] * count)
    return encoder.encode(rsp_msg)


if __name__ == '__main__':
    serve(sys.argv[1], answer)
