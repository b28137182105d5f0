# The three huge workspaces: a million groups, a million patterns, and
# 498 MB of keywords in three groups. Compact JSON (the reader takes any
# layout); written in pieces so the generator itself stays small.
import sys
def write_groups_1m(path):
    with open(path, "w") as f:
        f.write('{"groups":[')
        f.write(",".join('{"name":"g%d","text":"k%d"}' % (i, i) for i in range(1000000)))
        f.write('],"patterns":[[' + ",".join(str(i) for i in range(1000000)) + ']],')
        f.write('"separator":" ","prefix":"","suffix":"","dedup_enabled":true,"sort_enabled":false}')
def write_patterns_1m(path):
    with open(path, "w") as f:
        f.write('{"groups":[{"name":"a","text":"a\\nb"},{"name":"b","text":"x\\ny"},{"name":"c","text":"p\\nq"}],"patterns":[')
        f.write(",".join("[0,1,2]" for _ in range(1000000)))
        f.write('],"separator":" ","prefix":"","suffix":"","dedup_enabled":true,"sort_enabled":false}')
def write_keywords_498mb(path):
    per_group = 166 * 1000 * 1000
    with open(path, "w", encoding="utf-8") as f:
        f.write('{"groups":[')
        for g in range(3):
            f.write(('' if g == 0 else ',') + '{"name":"그룹 %d","text":"' % (g + 1))
            written, i = 0, 0
            while written < per_group:
                chunk = "\\n".join("키워드%d" % (i + k) for k in range(10000)) + "\\n"
                i += 10000
                f.write(chunk)
                written += len(chunk.encode("utf-8"))
            f.write('"}')
        f.write('],"patterns":[[0,1,2]],"separator":" ","prefix":"","suffix":"","dedup_enabled":true,"sort_enabled":false}')
which = sys.argv[1]
{"groups": write_groups_1m, "patterns": write_patterns_1m, "keywords": write_keywords_498mb}[which](sys.argv[2])
