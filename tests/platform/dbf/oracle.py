"""Writes and reads table files with Debian's python3-dbf, for the table-file tests.

    oracle.py write PATH  (JSON on stdin: {"type": "db3"|"fp"|"vfp", "specs": "...", "rows": [...]})
    oracle.py read PATH   (JSON on stdout: {"version": n, "fields": [...], "rows": [...]})

A row is {"deleted": bool, "values": [...]}. Values: text as is, numbers as "N:<decimal>", dates as
"D:yyyy-mm-dd", date-times as "T:yyyy-mm-ddThh:mm:ss", logicals as JSON booleans, empty as null.
"""
import datetime
import decimal
import json
import sys
import warnings

warnings.simplefilter("ignore")
import dbf  # noqa: E402


def to_python(v):
    if isinstance(v, str) and len(v) > 1 and v[1] == ":" and v[0] in "NDT":
        kind, text = v[0], v[2:]
        if kind == "N":
            return decimal.Decimal(text)
        if kind == "D":
            return datetime.date.fromisoformat(text)
        return datetime.datetime.fromisoformat(text)
    return v


def to_json(v):
    if v is None:
        return None
    if isinstance(v, bool):
        return v
    if isinstance(v, datetime.datetime):
        return "T:" + v.replace(microsecond=0).isoformat()
    if isinstance(v, datetime.date):
        return "D:" + v.isoformat()
    if isinstance(v, (int, float, decimal.Decimal)):
        return "N:" + repr(v) if isinstance(v, float) else "N:" + str(v)
    if isinstance(v, bytes):
        return v.decode("cp950")
    return str(v).rstrip()


def write(path):
    request = json.load(sys.stdin)
    table = dbf.Table(path, request["specs"], dbf_type=request["type"], codepage="cp950")
    table.open(dbf.READ_WRITE)
    for row in request["rows"]:
        table.append(tuple(to_python(v) for v in row["values"]))
        if row.get("deleted"):
            dbf.delete(table[-1])
    table.close()


def read(path):
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    out = {
        "version": table._meta.header.version,
        "fields": [[n, chr(table.field_info(n).field_type), table.field_info(n).length,
                    table.field_info(n).decimal] for n in table.field_names],
        "rows": [],
    }
    for record in table:
        out["rows"].append({"deleted": bool(dbf.is_deleted(record)),
                            "values": [to_json(record[n]) for n in table.field_names]})
    table.close()
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    {"write": write, "read": read}[sys.argv[1]](sys.argv[2])
