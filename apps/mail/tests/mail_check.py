#!/usr/bin/python3
"""Independent checks of what the relay stand-in received.

  mail_check.py zip N.json N.body NAME=PATH...
      opens the body's archive with zipfile (the multipart header kept in
      front, the closing delimiter taken off), prints "testzip None" when
      clean, then "NAME equal" or "NAME differs" for every entry named, the
      entry count and the entries' time stamps
  mail_check.py fields N.json
      prints the unescaped subject, msg, to, from, cc, bcc and uri, one a line
"""
import io
import json
import sys
import zipfile


def main(args):
    with open(args[1], encoding="utf-8") as f:
        fields = json.load(f)
    if args[0] == "fields":
        for name in ("subject", "msg", "to", "from", "cc", "bcc", "uri"):
            print(name + "=" + fields.get(name, "-"))
        print("keyok=" + str(fields["keyok"]))
        return
    boundary = fields["contenttype"].split("boundary=", 1)[1]
    with open(args[2], "rb") as f:
        body = f.read()
    closing = ("\r\n--" + boundary + "--\r\n").encode()
    if not body.endswith(closing):
        print("no closing delimiter")
        return
    archive = zipfile.ZipFile(io.BytesIO(body[: -len(closing)]))
    print("testzip", archive.testzip())
    print("entries", len(archive.infolist()))
    print("dates", sorted({"%04d-%02d-%02d %02d:%02d:%02d" % i.date_time for i in archive.infolist()}))
    for pair in args[3:]:
        name, path = pair.split("=", 1)
        with open(path, "rb") as f:
            source = f.read()
        try:
            print(name, "equal" if archive.read(name) == source else "differs")
        except KeyError:
            print(name, "missing")


if __name__ == "__main__":
    main(sys.argv[1:])
