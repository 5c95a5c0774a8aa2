#!/usr/bin/python3
"""An SNMPv1 agent for the lab whose messages are at most 1,472 bytes, as
many switches' are: it serves the GETs of a snmprec file (types 2, 4, 6 and
67) and answers a request whose response would be longer with the error
tooBig, as SNMPv1 says. Usage: toobig_agent.py ADDRESS FILE"""
import sys

from pyasn1.codec.ber import encoder

from lab_agent import PROTO as proto, serve

MAX_MESSAGE = 1472
TOO_BIG = 1


def load(path):
    values = {}
    kinds = {'2': lambda v: proto.Integer(int(v)), '4': proto.OctetString,
             '6': proto.ObjectIdentifier, '67': lambda v: proto.TimeTicks(int(v))}
    with open(path) as f:
        for line in f:
            oid, kind, value = line.rstrip('\n').split('|', 2)
            values[tuple(int(a) for a in oid.split('.'))] = kinds[kind](value)
    return values


def make_answer(values):
    def answer(msg, req):
        if not req.isSameTypeWith(proto.GetRequestPDU()):
            return None
        rsp_msg = proto.apiMessage.getResponse(msg)
        rsp = proto.apiMessage.getPDU(rsp_msg)
        asked = [tuple(oid) for oid, _ in proto.apiPDU.getVarBinds(req)]
        missing = [i for i, oid in enumerate(asked) if oid not in values]
        if missing:
            proto.apiPDU.setErrorStatus(rsp, 2)  # noSuchName
            proto.apiPDU.setErrorIndex(rsp, missing[0] + 1)
            proto.apiPDU.setVarBinds(rsp, proto.apiPDU.getVarBinds(req))
        else:
            proto.apiPDU.setVarBinds(rsp, [(oid, values[oid]) for oid in asked])
        out = encoder.encode(rsp_msg)
        if len(out) > MAX_MESSAGE:
            rsp_msg = proto.apiMessage.getResponse(msg)
            rsp = proto.apiMessage.getPDU(rsp_msg)
            proto.apiPDU.setErrorStatus(rsp, TOO_BIG)
            proto.apiPDU.setErrorIndex(rsp, 0)
            proto.apiPDU.setVarBinds(rsp, proto.apiPDU.getVarBinds(req))
            out = encoder.encode(rsp_msg)
        return out
    return answer


if __name__ == '__main__':
    serve(sys.argv[1], make_answer(load(sys.argv[2])))
