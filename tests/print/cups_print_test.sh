#!/usr/bin/env bash
# Prints the two-page test sheet on a real CUPS queue and checks what comes
# out: a private cupsd with a cups-pdf queue whose output goes to a temporary
# folder; the PDF must have two pages with the sheet's texts.
#   cups_print_test.sh PRINT_TEST_SHEET_BINARY
# Exit 77 (skipped, with the reason) where CUPS cannot run here.
set -euo pipefail
printer_binary=$1
skip() { echo "SKIP: $*"; exit 77; }

command -v cupsd >/dev/null || skip "cupsd is not installed (scripts/setup installs cups-daemon)"
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "the cups-pdf backend is not installed (printer-driver-cups-pdf)"
[ "$(id -u)" -eq 0 ] || skip "cupsd and the cups-pdf backend need root here"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -r "$ppd" ] || skip "no cups-pdf PPD at $ppd"

# Configurations left by a run that was killed before it could clean up.
for old in /etc/cups/cups-pdf-TovraneTest*.conf; do
  [ -e "$old" ] || continue
  owner=${old##*TovraneTest}
  owner=${owner%.conf}
  kill -0 "$owner" 2>/dev/null || rm -f "$old"
done

work=$(mktemp -d /tmp/tovrane-cups.XXXXXX)
queue=TovraneTest$$
conf=/etc/cups/cups-pdf-$queue.conf
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -f "$conf"
  [ -n "${TOVRANE_KEEP_CUPS:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

mkdir -p "$work"/{root/ppd,spool,tmp,cache,state,log,out,bin/backend}
# cupsd and the cups-pdf backend run from copies: a security profile (AppArmor)
# bound to their installed paths would keep them out of this folder.
cp /usr/sbin/cupsd "$work/bin/cupsd"
for entry in /usr/lib/cups/*; do
  [ "$(basename "$entry")" = backend ] || ln -s "$entry" "$work/bin/$(basename "$entry")"
done
cp -p /usr/lib/cups/backend/cups-pdf "$work/bin/backend/cups-pdf"
# Filters run as lp: they must reach the spool and temporary folders.
chmod 0755 "$work" "$work/root"
chmod 0777 "$work/out" "$work/tmp"
cat > "$work/root/cupsd.conf" <<CONF
Listen $work/cups.sock
LogLevel warn
WebInterface No
Browsing Off
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
CONF
cat > "$work/root/cups-files.conf" <<CONF
ServerRoot $work/root
RequestRoot $work/spool
TempDir $work/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
ServerBin $work/bin
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
Sandboxing Relaxed
CONF
# cups-pdf reads the configuration named after the queue's device URI.
cat > "$conf" <<CONF
Out $work/out
AnonDirName $work/out
Log $work/log
Label 0
UserUMask 0000
CONF

# The daemon stops by itself should this script be killed before its cleanup.
timeout 100 "$work/bin/cupsd" -f -c "$work/root/cupsd.conf" -s "$work/root/cups-files.conf" &
pid=$!
export CUPS_SERVER=$work/cups.sock
for _ in $(seq 50); do
  [ -S "$work/cups.sock" ] && lpstat -r >/dev/null 2>&1 && break
  kill -0 "$pid" 2>/dev/null || skip "cupsd did not start: $(cat "$work/log/error_log" 2>/dev/null | tail -3)"
  sleep 0.2
done
lpstat -r >/dev/null 2>&1 || skip "cupsd does not answer on $work/cups.sock"

lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" -o pdftops-renderer-default=pdftops
timeout 60 "$printer_binary" "$queue"

# Wait for cups-pdf to write the job.
pdf=""
for _ in $(seq 100); do
  pdf=$(find "$work/out" -name '*.pdf' -size +0 2>/dev/null | head -1)
  if [ -n "$pdf" ] && [ -z "$(lpstat -o "$queue" 2>/dev/null)" ]; then break; fi
  sleep 0.3
done
if [ -z "$pdf" ]; then
  echo "FAIL: no PDF from the queue; cupsd said:"
  tail -20 "$work/log/error_log" 2>/dev/null || true
  exit 1
fi
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
echo "printed $pdf: $pages pages"
[ "$pages" = 2 ] || { echo "FAIL: $pages pages, expected 2"; exit 1; }

# The queue's PDF has been through PostScript, which keeps the glyphs but
# not their text; so its pages are compared, as pictures, with the same
# pages printed straight into a file, whose text is read.
TOVRANE_PRINT_TO_FILE="$work/direct.pdf" timeout 60 "$printer_binary" "$queue" >/dev/null
text=$(pdftotext "$work/direct.pdf" -)
for expected in "Tovrane test sheet, page 1 of 2" "Tovrane test sheet, page 2 of 2" "TopLeftCorner" "BottomRightCorner"; do
  grep -qF "$expected" <<<"$text" || { echo "FAIL: \"$expected\" not on the printed pages"; exit 1; }
done
pdftoppm -r 40 -gray "$pdf" "$work/queue"
pdftoppm -r 40 -gray "$work/direct.pdf" "$work/direct"
python3 - "$work" <<'PY'
import sys, glob, os
work = sys.argv[1]

def pgm(path):
    data = open(path, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b'#':
            pos = data.index(b'\n', pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height]

queue = sorted(glob.glob(os.path.join(work, 'queue-*.pgm')))
direct = sorted(glob.glob(os.path.join(work, 'direct-*.pgm')))
if len(queue) != 2 or len(direct) != 2:
    sys.exit('FAIL: %d and %d page pictures' % (len(queue), len(direct)))
for a, b in zip(queue, direct):
    wa, ha, pa = pgm(a)
    wb, hb, pb = pgm(b)
    if abs(wa - wb) > 1 or abs(ha - hb) > 1:
        sys.exit('FAIL: page sizes %dx%d and %dx%d' % (wa, ha, wb, hb))
    w, h = min(wa, wb), min(ha, hb)
    dark = differing = 0
    for y in range(h):
        for x in range(w):
            da = pa[y * wa + x] < 128
            db = pb[y * wb + x] < 128
            dark += db
            differing += da != db
    print('%s: %d of %d dark pixels differ' % (os.path.basename(a), differing, dark))
    if dark < 500 or differing * 10 > dark:
        sys.exit('FAIL: the printed page does not look like the sheet')
PY
echo "PASS: the test sheet went through CUPS with both pages as drawn"
