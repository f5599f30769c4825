#!/usr/bin/env python3
"""Collects the program's string-table texts from the Markdown design documents.

Finds every text that the documents give together with its string id, in the
forms they use:

  string 14001 "YES"            strings 11000 "Solid" and 11001 "Dashed"
  string 17474 ("Too many...")  string 10080, "The project is ..."
  "Verify Ok" (string 14161)    "Odd" (11404)        "Undefined" (14400)
  table cells: 14810 "ALARM BANNER", 12001: "Printer", "Vertical" | 15481

and writes them as candidates, one per line (id, text, where, form), for a
review by hand. Texts of the PLC driver libraries (their own resources) are
left out. Ids given with two different texts are listed as conflicts.

With --emit FILE the reviewed candidates are written as the C++ table
(platform/strings/StringTable.inc): the REJECT and RESOLVE tables below hold
the review's decisions, so that running the script again gives the same
file. The committed table is the source of truth; the build never runs this.

Usage: extract_strings.py DOC_DIR [--candidates FILE] [--emit FILE]
"""

import argparse
import collections
import os
import re
import sys

QUOTED = r'"([^"\n]*)"'
ID = r'(\d{1,5})'

# Sections whose strings belong to other resource tables: those numbered 7.x
# describe the driver libraries, which carry their own strings.
EXCLUDED_SUBSYSTEMS = {'7'}

# A number next to a text without the word "string" is often something else:
# a control id, an enum value, an error code, a menu command. Such pairs are
# taken only when the number lies where the program's string ids lie; an
# explicit "string N" is taken anywhere.
STRING_ID_RANGES = [(10000, 19999), (32850, 32999), (34018, 34099)]

# Menu paths ("Edit > Copy") next to a command id.
MENU_PATH = re.compile(r'\S > \S')

# (id, text) pairs that the forms catch but that are no string-table entries;
# filled by the review.
REJECT = {
    (4, '.jvb'),  # "document string 4": a part of the document template's string
    (15423, '\\t'),  # "\t", string 15423: the tab before the string
    (17304, 'You are about to add'),  # "strings 17300 to 17304: "You are ...""
    (15421, '\\t'),  # "\t", string 15421, "\t": a tab next to the string, not its text
    (34027, 'from &Internet...'),  # menu commands with the same numbers as strings
    (34032, 'from &Disk...'),
}

# id -> text chosen where the documents give an id two texts.
RESOLVE = {}

# Entries the documents give as a range of ids over a list of texts, which
# the forms above cannot pair up.
def _run(first, texts):
    return {first + k: t for k, t in enumerate(texts)}


MANUAL = {
    # "The texts are strings 18064-18074" after the eleven categories.
    **_run(18064, ['All', 'Foreground', 'Background (objects)', 'Background (other)', 'Text', 'Scale', 'Button',
                   'Plot, curve, fill', 'Hand, needle', 'Grid', 'Other']),
    # Months: "display strings 11279 to 11290", and 11296 "(a blank)".
    **_run(11279, ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September',
                   'October', 'November', 'December']),
    11296: ' ',
    # Ports "COM1" ... "COM9": "string ids 11300-11303 and 11307-11311".
    **_run(11300, ['COM1', 'COM2', 'COM3', 'COM4']),
    **_run(11307, ['COM5', 'COM6', 'COM7', 'COM8', 'COM9']),
    # Stations "None", "Master", "Slave1" ... "Slave7": "string ids 11350-11358".
    **_run(11350, ['None', 'Master'] + ['Slave%d' % k for k in range(1, 8)]),
    **_run(11400, ['None', 'RS-232C', 'RS-422']),
    **_run(10336, ['Pulse', 'Tone']),
    # Printer setup: "ids 11700-11701, 11648-11651, 10352-10353, 10240-10242,
    # 10256-10257, 10272-10285, 10320-10321", the display texts of its
    # choice properties in walker order (the graphic size has no ids).
    **_run(11700, ['XON/XOFF', 'RTS/CTS']),
    **_run(11648, ['CR/LF', 'CR', 'LF', 'None']),
    **_run(10352, ['Portrait', 'Landscape']),
    **_run(10240, ['None', 'Standard text', 'HP PCL 5']),
    **_run(10256, ['No prot/transp/printer', 'XQB PI']),
    **_run(10272, ['A4', 'A3', 'Letter', 'Legal', 'Ledger', 'Executive', 'Com-10', 'Monarch', 'C5', 'B5', 'DL',
                   'JIS B5', 'Hagaki', 'Ofuku-hagaki']),
    **_run(10320, ['Normal', 'Inverted']),
    11202: 'Off',  # 1 "None" (shown "Off", 11202)
    14351: 'Project is valid',  # "... and the caption ... (string ids 14351 and 14353)"
    14353: 'Test result',
    **_run(15241, ['LED', 'SIGNAL', 'NAME']),  # ""LED", TAB, "SIGNAL", two TABs, "NAME" (15241-15243)"
    # "built from strings 17300 to 17304": the pieces that are not numbers,
    # blanks or full stops (which the block-size question shows as literals
    # between its own strings 17300, 17307, 17308, 17309 and 17304).
    17301: 'bytes to the project.',
    17302: 'This would make the project size',
    17303: ' Maximum project size in this terminal is ',
    # "module string 100 | "JVION" (the project name resource)".
    100: 'JVION',
    # The application framework's own strings that the program loads by id
    # ("the framework's open title", "save-as title", "untitled name"); the
    # documents name the ids only, these are the framework's texts.
    61440: 'Open',
    61441: 'Save As',
    61443: 'Untitled',
}


class Candidate(collections.namedtuple('Candidate', 'id text file section line form')):
    pass


def sections_of(path):
    """Yields (section number or '', line number, logical line) for a file.

    Some paragraphs are wrapped by hand; their lines are joined again (a text
    may run over the break), except table rows, headings and list items,
    which start lines of their own.
    """
    part = ''
    pending = None  # [line number, text] of the logical line being joined
    in_code = False
    with open(path, encoding='utf-8') as f:
        lines = [l.rstrip('\n') for l in f]
    for n, line in enumerate(lines, 1):
        m = re.match(r'# \w+ (\d+)\.(\d+)', line)
        starts_own = (not line.strip() or line.startswith('|') or line.startswith('#') or in_code or
                      line.startswith('```') or re.match(r'\s*(\d+\.|[-*]) ', line) or pending is None)
        if not starts_own and not pending[1].startswith('|') and not pending[1].startswith('#'):
            pending[1] += ' ' + line.strip()
            continue
        if pending is not None:
            yield part, pending[0], pending[1]
            pending = None
        if line.startswith('```'):
            in_code = not in_code
        if m:
            part = m.group(1) + '.' + m.group(2)
        elif line.startswith('# '):
            part = ''
        pending = [n, line] if line.strip() else None
        if pending is None:
            yield part, n, line
    if pending is not None:
        yield part, pending[0], pending[1]


# "string 14001 "YES"", "strings 11000 "Solid"", "string 17474 ("...")",
# "string 10080, "..."", "string 12001: "..."", "string id 14540 "..."".
RE_STRING_ID_TEXT = re.compile(r'\b[Ss]trings?(?: ids?| resources?)? ' + ID + r'(?:[:,]| is| =)? \(?' + QUOTED)
# "... "NO"" continuing a list after one of the forms above: ", 14002 "NO"",
# " or 14002 "NO"", " and 11001: "Dashed"".
RE_CONTINUE = re.compile(r'^\)?(?:,|;| or| and|, and|, or)? ' + ID + r':? \(?' + QUOTED)
# ""Verify Ok" (string 14161)" and ""Odd" (11404)".
RE_TEXT_PAREN_ID = re.compile(QUOTED + r',? \((string |strings |string id |string resource |)' + ID +
                              r'(?=\)|, (?!\d)|;| or| and)')
# ""LEDS", string 10062", "print title "Symbol Manager", string 10064".
RE_TEXT_COMMA_STRING_ID = re.compile(QUOTED + r', string ' + ID + r'(?=[),;]| or| and)')
# A list of texts followed by as many ids: ""MAN", "YES" and "NO" (strings
# 14428, 14001, 14002)", ""Block No", TAB, "Type", TAB (14401, 14415)".
RE_ID_LIST = re.compile(r'\((strings? |)(\d{3,5}(?:, \d{3,5})+)\)')
# An id right before its text: "14810 "ALARM BANNER"", "12001: "Printer"",
# "15381 ("Jump->")".
RE_ID_TEXT = re.compile(r'(?<![\w.,-])' + ID + r':? \(?' + QUOTED)


def find_candidates(doc_dir):
    out = []
    for name in sorted(os.listdir(doc_dir)):
        if not name.endswith('.md'):
            continue
        header = None  # the header cells of the table being read
        for part, n, line in sections_of(os.path.join(doc_dir, name)):
            if part.split('.')[0] in EXCLUDED_SUBSYSTEMS:
                continue

            def add(i, text, form):
                i = int(i)
                if not form.startswith('string') and '(string' not in form:
                    if not any(lo <= i <= hi for lo, hi in STRING_ID_RANGES) or MENU_PATH.search(text):
                        return
                out.append(Candidate(i, text, name, part, n, form))

            for m in RE_STRING_ID_TEXT.finditer(line):
                add(m.group(1), m.group(2), 'string N "text"')
                rest = line[m.end():]
                while True:
                    c = RE_CONTINUE.match(rest)
                    if not c:
                        break
                    add(c.group(1), c.group(2), 'string N "text", N "text"')
                    rest = rest[c.end():]
            for m in RE_ID_LIST.finditer(line):
                ids = m.group(2).split(', ')
                texts = re.findall(QUOTED, line[:m.start()])[-len(ids):]
                if len(texts) == len(ids):
                    for i, t in zip(ids, texts):
                        add(i, t, '"text", "text" (string N, N)' if m.group(1) else '"text", "text" (N, N)')
            for m in RE_TEXT_COMMA_STRING_ID.finditer(line):
                add(m.group(2), m.group(1), '"text", string N')
            for m in RE_TEXT_PAREN_ID.finditer(line):
                add(m.group(3), m.group(1), '"text" (string N)' if m.group(2) else '"text" (N)')

            # "14810 "ALARM BANNER"", "12001: "Printer"", "15381 ("Jump->")"
            # anywhere but in tables of menu commands.
            if not (header and any('menu' in h or 'command' in h for h in header)):
                for m in RE_ID_TEXT.finditer(line):
                    add(m.group(1), m.group(2), 'N "text"')

            if line.startswith('|'):
                cells = [c.strip() for c in line.strip().strip('|').split('|')]
                if re.match(r'^\|[-| :]+\|$', line.strip()):
                    continue
                if header is None:
                    header = [c.lower() for c in cells]
                    continue
                # A column of string ids next to a column of texts.
                menu = any('menu' in h or 'command' in h for h in header)
                id_cols = [] if menu else [k for k, h in enumerate(header) if h in ('id', 'name id', 'display string')]
                text_cols = [k for k, h in enumerate(header) if 'text' in h or 'display' in h]
                for k in id_cols:
                    texts = [cells[t] for t in text_cols if t != k and t < len(cells) and re.fullmatch(QUOTED, cells[t])]
                    if k < len(cells) and re.fullmatch(r'\d+', cells[k]) and len(texts) == 1:
                        add(cells[k], texts[0][1:-1], 'column N | column "text" [' + header[k] + ']')
            else:
                header = None
    return out


def unique(cands):
    """Drops repeats of the same id, text, place and form."""
    seen = set()
    res = []
    for c in cands:
        key = (c.id, c.text, c.file, c.line)
        if key not in seen:
            seen.add(key)
            res.append(c)
    return res


def c_literal(text):
    """The text as a C++ string literal of Windows-1252 bytes."""
    data = text.encode('cp1252')
    out = '"'
    hex_before = False
    for b in data:
        ch = chr(b)
        if ch == '\\':
            piece = '\\\\'
        elif ch == '"':
            piece = '\\"'
        elif ch in '\n\t\r':
            piece = {'\n': '\\n', '\t': '\\t', '\r': '\\r'}[ch]
        elif 0x20 <= b < 0x7F:
            piece = ch
            if hex_before and ch in '0123456789abcdefABCDEF':
                piece = '" "' + ch
        else:
            piece = '\\x%02X' % b
        hex_before = piece.startswith('\\x')
        out += piece
    return out + '"'


def decode(text):
    """Turns the escapes that the documents write inside texts into bytes."""
    return text.replace('\\n', '\n').replace('\\t', '\t')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('doc_dir')
    ap.add_argument('--candidates', help='write every candidate with its place')
    ap.add_argument('--emit', help='write the C++ table')
    args = ap.parse_args()

    cands = [c for c in unique(find_candidates(args.doc_dir)) if (c.id, c.text) not in REJECT]
    cands += [Candidate(i, t, 'review', '', 0, 'manual') for i, t in MANUAL.items()]
    by_id = collections.OrderedDict()
    for c in sorted(cands, key=lambda c: (c.id, c.file, c.line)):
        by_id.setdefault(c.id, []).append(c)

    if args.candidates:
        with open(args.candidates, 'w', encoding='utf-8') as f:
            for i, cs in by_id.items():
                texts = sorted({c.text for c in cs})
                mark = 'CONFLICT' if len(texts) > 1 and i not in RESOLVE else ''
                for c in cs:
                    f.write('%d\t%s\t%s:%d (%s)\t%s\t%s\n' % (c.id, c.text, c.file, c.line, c.section, c.form, mark))

    conflicts = 0
    table = []
    for i, cs in by_id.items():
        texts = sorted({c.text for c in cs})
        if i in RESOLVE:
            text = RESOLVE[i]
        elif len(texts) == 1:
            text = texts[0]
        else:
            conflicts += 1
            print('conflict %d: %s' % (i, ' | '.join('"%s"' % t for t in texts)), file=sys.stderr)
            continue
        table.append((i, text))

    if args.emit:
        with open(args.emit, 'w', encoding='utf-8') as f:
            f.write('// The program\'s string table: id and Windows-1252 text, in ascending id order.\n')
            f.write('// Reviewed by hand; this file, not the script that first collected it, is what\n')
            f.write('// the program is built from.\n')
            for i, text in table:
                f.write('JV_STRING(%d, %s)\n' % (i, c_literal(decode(text))))
    print('%d ids, %d conflicts' % (len(table), conflicts), file=sys.stderr)


if __name__ == '__main__':
    main()
