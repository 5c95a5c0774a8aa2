#!/usr/bin/python3
"""An SNMPv1 agent for the lab whose switch (bridge address 02:00:5E:00:53:88)
a test restarts at will: its sysUpTime and its interface counters are what
the state file holds when a request comes, so a test sets them before each
poll. GET and GETNEXT are served over the system group, ifNumber, the
interface table and, of the extended table, ifInBroadcastPkts, ifHighSpeed
and (for ports whose state has "disc") ifCounterDiscontinuityTime; anything
else gets noSuchName. A speed above 4,294,967,295 bit/s is given as ifSpeed
4,294,967,295 and the whole speed as ifHighSpeed.

The state file is JSON: {"uptime": TICKS, "ports": [{"index": N, "speed":
BITS, "in": OCTETS, "out": OCTETS, "errors": N, "bcast": N, "disc": TICKS},
...]}; "errors", "bcast" and "disc" may be left out. Until the file exists
the agent answers as a switch without ports, up for one second.
Usage: restart_agent.py ADDRESS STATE_FILE"""
import json
import sys

from pyasn1.codec.ber import encoder

from lab_agent import PROTO as proto, serve

NO_SUCH_NAME = 2
IF_ENTRY = (1, 3, 6, 1, 2, 1, 2, 2, 1)
IF_X_ENTRY = (1, 3, 6, 1, 2, 1, 31, 1, 1, 1)


def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {"uptime": 100, "ports": []}


def values_of(state):
    ports = state.get("ports", [])
    values = {
        (1, 3, 6, 1, 2, 1, 1, 1, 0): proto.OctetString('restart switch'),
        (1, 3, 6, 1, 2, 1, 1, 2, 0): proto.ObjectIdentifier((1, 3, 6, 1, 4, 1, 8072, 3, 2, 10)),
        (1, 3, 6, 1, 2, 1, 1, 3, 0): proto.TimeTicks(state.get("uptime", 0)),
        (1, 3, 6, 1, 2, 1, 1, 5, 0): proto.OctetString('restart'),
        (1, 3, 6, 1, 2, 1, 2, 1, 0): proto.Integer(len(ports)),
        (1, 3, 6, 1, 2, 1, 17, 1, 1, 0): proto.OctetString(bytes([2, 0, 0x5e, 0, 0x53, 0x88])),
    }
    for p in ports:
        n = p["index"]
        row = {
            1: proto.Integer(n),
            2: proto.OctetString('port %d' % n),
            3: proto.Integer(6),
            5: proto.Gauge(min(p["speed"], 4294967295)),
            6: proto.OctetString(bytes([2, 0, 0x5e, 0, 0x53, n])),
            7: proto.Integer(1),
            8: proto.Integer(1),
            9: proto.TimeTicks(0),
            10: proto.Counter(p["in"]),
            14: proto.Counter(p.get("errors", 0)),
            16: proto.Counter(p["out"]),
        }
        for column, value in row.items():
            values[IF_ENTRY + (column, n)] = value
        values[IF_X_ENTRY + (3, n)] = proto.Counter(p.get("bcast", 0))
        values[IF_X_ENTRY + (15, n)] = proto.Gauge(p["speed"] // 1000000)  # ifHighSpeed
        if "disc" in p:
            values[IF_X_ENTRY + (19, n)] = proto.TimeTicks(p["disc"])
    return values


def make_answer(path):
    def answer(msg, req):
        get = req.isSameTypeWith(proto.GetRequestPDU())
        if not get and not req.isSameTypeWith(proto.GetNextRequestPDU()):
            return None
        values = values_of(load(path))
        order = sorted(values)
        rsp_msg = proto.apiMessage.getResponse(msg)
        rsp = proto.apiMessage.getPDU(rsp_msg)
        asked = [tuple(oid) for oid, _ in proto.apiPDU.getVarBinds(req)]
        binds = []
        for i, oid in enumerate(asked):
            found = oid if get and oid in values else None
            if not get:
                found = next((o for o in order if o > oid), None)
            if found is None:
                proto.apiPDU.setErrorStatus(rsp, NO_SUCH_NAME)
                proto.apiPDU.setErrorIndex(rsp, i + 1)
                binds = proto.apiPDU.getVarBinds(req)
                break
            binds.append((found, values[found]))
        proto.apiPDU.setVarBinds(rsp, binds)
        return encoder.encode(rsp_msg)
    return answer


if __name__ == '__main__':
    serve(sys.argv[1], make_answer(sys.argv[2]))
