// Ad groups, validation and the platforms' file layouts.
#include "core/export/ad_export.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "core/combinator/engine.hpp"
#include "core/export/ad_groups.hpp"
#include "core/text_template.hpp"
#include "platform/atomic_file.hpp"
#include "platform/utf8_path.hpp"

namespace kalvo {
namespace {

// The braces take the error description, which fill_template puts in when WriteState::fail builds
// the message.
constexpr std::string_view kSaveFailed = "파일 저장 실패: {}";
// Reported both when the unsorted rerun gives another number of entries and when the entries
// cannot be matched to the workspace.
constexpr std::string_view kStale = "결과가 지금의 작업 내용과 맞지 않습니다. 조합을 다시 실행하세요";
constexpr std::string_view kTooMany = "결과가 너무 많아 광고 파일로 내보낼 수 없습니다";

// Each keyword is copied into its own string, so the plan's negatives do not depend on the profile
// text staying alive.
std::vector<std::string> parse_negatives(const std::string& text) {
    std::vector<std::string> out;
    for (std::string_view w : parse_keywords(text)) out.emplace_back(w);
    return out;
}

// The assignment's entries gathered ad group by ad group, keeping their order.
void group_entries(const AdGroupAssignment& assignment, AdExportPlan& plan) {
    // A counting sort in linear time. With of_entry {1, 0, 1} and two names, the counts {0, 1, 2}
    // add up to starts {0, 1, 3}, order becomes {1, 0, 2}, and the groups span [0, 1) and [1, 3).
    std::vector<std::size_t> starts(assignment.names.size() + 1, 0);
    // Counting one slot to the right makes the running sum below leave each group's first position
    // in starts[g] and its end in starts[g + 1].
    for (std::uint32_t g : assignment.of_entry) ++starts[g + 1];
    for (std::size_t g = 1; g < starts.size(); ++g) starts[g] += starts[g - 1];
    plan.order.resize(assignment.of_entry.size());
    // A moving write position per group, kept apart from starts because the spans below still need
    // the untouched boundaries. Walking the entries in ascending order keeps their order within a
    // group.
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (std::size_t i = 0; i < assignment.of_entry.size(); ++i)
        plan.order[next[assignment.of_entry[i]]++] = static_cast<std::uint32_t>(i);
    // A name no entry was assigned to gets no span, so every span in the plan holds at least one
    // entry.
    for (std::size_t g = 0; g < assignment.names.size(); ++g)
        if (starts[g + 1] > starts[g]) plan.ad_groups.push_back({assignment.names[g], starts[g], starts[g + 1]});
}

// The shown list is sorted byte-wise and stably; each ad group's entries
// keep that order.
void sort_within_ad_groups(AdExportPlan& plan) {
    // Needed only after a rerun with sorting off: its entries come in generation order, while the
    // user saw them sorted. Only indices move, never the texts.
    const ResultList& list = plan.entries();
    for (const auto& g : plan.ad_groups)
        std::stable_sort(plan.order.begin() + static_cast<std::ptrdiff_t>(g.begin),
                         plan.order.begin() + static_cast<std::ptrdiff_t>(g.end),
                         [&](std::uint32_t a, std::uint32_t b) { return list[a] < list[b]; });
}

// Works byte by byte: control characters and the nine listed marks become "_", so "a/b:c" gives
// "a_b_c". The cast to unsigned matters because bytes of Korean UTF-8 text could otherwise be
// negative and pass for control characters.
std::string sanitized_file_part(std::string_view name) {
    std::string out;
    for (char c : name) {
        const bool bad = static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
        out += bad ? '_' : c;
    }
    if (out.empty()) out = "_";
    return out;
}

// What one export gathers while a layout writer runs. The per-ad-group list opens several file
// sets against the same state, so results are added to it, never replaced.
struct WriteState {
    AdWriteOutcome outcome;
    std::atomic<std::uint64_t>* progress = nullptr;
    std::uint64_t pending = 0;
    // Called once per keyword after its rows are out, whatever the number of match types: a
    // keyword written as Broad, Phrase and Exact counts once.
    void keyword_written() {
        ++outcome.keyword_rows;
        // The shared counter is touched only on every 4096th keyword, to keep atomic traffic out
        // of the row loop. Relaxed order is enough for a figure that only reports progress.
        if (progress != nullptr && (++pending & 0xFFF) == 0) progress->fetch_add(0x1000, std::memory_order_relaxed);
    }
    // Commits the last file of the set, then appends the paths written. They are appended even
    // when the commit fails, so files completed earlier are still reported.
    bool finished(CsvFileSet& files) {
        const bool ok = files.finish();
        outcome.files.insert(outcome.files.end(), files.written().begin(), files.written().end());
        if (!ok) fail(files);
        return ok;
    }
    void fail(const CsvFileSet& files) {
        outcome.ok = false;
        // The first failure's message is kept; a later one does not overwrite it.
        if (outcome.failure.empty())
            outcome.failure = fill_template(kSaveFailed, {error_description(files.error())});
    }
};

CsvStyle platform_style() { return CsvStyle{',', "\r\n", TextEncoding::Utf8Bom}; }

// CsvFileSet wants its header already encoded and with its line ending. csv_line yields UTF-8 with
// the ending, which fits platform_style.
std::string header_text(std::span<const std::string_view> cells, const CsvStyle& style) {
    return csv_line(cells, style);
}

// Google Ads Editor: Campaign, Ad group, Keyword, Criterion Type (+ Max CPC,
// Final URL when filled).
void write_google(const AdExportPlan& plan, const std::vector<AdGroupPart>& parts, const std::filesystem::path& path,
                  WriteState& state) {
    const ExportProfile& p = plan.profile;
    std::vector<std::string_view> header{"Campaign", "Ad group", "Keyword", "Criterion Type"};
    // The same two flags decide the header's columns and each row's cells, so both must be tested
    // in the same order or the columns shift.
    const bool bid = !p.bid.empty(), url = !p.final_url.empty();
    if (bid) header.push_back("Max CPC");
    if (url) header.push_back("Final URL");
    const CsvStyle style = platform_style();
    CsvFileSet files(path, style, header_text(header, style), 1, p.rows_per_file, p.bytes_per_file);
    const auto types = chosen_match_types(p);
    // Owns the "Negative Broad" style texts, in MatchType's order so that the enum value is the
    // index. The view taken below points into it, so it must not change after that.
    std::vector<std::string> negative_types;
    for (std::size_t i = 0; i < kMatchTypeCount; ++i)
        negative_types.push_back("Negative " + std::string(match_type_name(static_cast<MatchType>(i))));
    const std::string_view negative_type = negative_types[static_cast<std::size_t>(p.negative_match)];
    std::vector<std::string_view> cells;
    const auto emit = [&](std::string_view group, std::string_view keyword, std::string_view type, bool negative) {
        cells.assign({p.campaign, group, keyword, type});
        // A negative row carries no bid or URL but still gets the empty cells, which keeps its
        // width equal to the header's.
        if (bid) cells.push_back(negative ? std::string_view() : std::string_view(p.bid));
        if (url) cells.push_back(negative ? std::string_view() : std::string_view(p.final_url));
        return files.row(cells);
    };
    const ResultList& list = plan.entries();
    for (const auto& part : parts) {
        for (std::uint32_t e : part.entries) {
            for (MatchType t : types)
                if (!emit(part.name, list[e], match_type_name(t), false)) return state.fail(files);
            state.keyword_written();
        }
        // Repeated for every part, so an ad group split into "A" and "A 2" has its negatives in
        // both. ad_group_parts sets room aside for these rows.
        if (p.negative_level == NegativeLevel::AdGroup)
            for (const auto& n : plan.negatives)
                if (!emit(part.name, n, negative_type, true)) return state.fail(files);
    }
    // Campaign negatives are written once, after all ad groups, with the ad group cell left empty.
    if (p.negative_level == NegativeLevel::Campaign)
        for (const auto& n : plan.negatives)
            if (!emit({}, n, negative_type, true)) return state.fail(files);
    state.finished(files);
}

// Microsoft Advertising bulk file: a Format Version row, then one Keyword
// row per keyword and match type.
void write_microsoft(const AdExportPlan& plan, const std::vector<AdGroupPart>& parts,
                     const std::filesystem::path& path, WriteState& state) {
    const ExportProfile& p = plan.profile;
    const bool bid = !p.bid.empty();
    std::vector<std::string_view> header{"Type", "Status", "Campaign", "Ad Group", "Keyword", "Match Type"};
    if (bid) header.push_back("Bid");
    header.push_back("Name");
    const CsvStyle style = platform_style();
    // The version row is as wide as the header, with only its first and last cells filled. Taking
    // the last cell by back() keeps the number under Name whether or not the Bid column is there.
    std::vector<std::string_view> version(header.size());
    version.front() = "Format Version";
    version.back() = "6.0";
    // Header and version row together form the text repeated at the top of each numbered file,
    // hence two header rows.
    CsvFileSet files(path, style, header_text(header, style) + csv_line(version, style), 2, p.rows_per_file,
                     p.bytes_per_file);
    std::vector<std::string_view> cells;
    const auto emit = [&](std::string_view type, std::string_view group, std::string_view keyword,
                          std::string_view match, bool with_bid) {
        cells.assign({type, "Active", p.campaign, group, keyword, match});
        if (bid) cells.push_back(with_bid ? std::string_view(p.bid) : std::string_view());
        // The empty cell for the closing Name column, which only the version row fills.
        cells.push_back({});
        return files.row(cells);
    };
    const auto types = chosen_match_types(p);
    const std::string_view negative_match = match_type_name(p.negative_match);
    const ResultList& list = plan.entries();
    for (const auto& part : parts) {
        for (std::uint32_t e : part.entries) {
            for (MatchType t : types)
                if (!emit("Keyword", part.name, list[e], match_type_name(t), true)) return state.fail(files);
            state.keyword_written();
        }
        if (p.negative_level == NegativeLevel::AdGroup)
            for (const auto& n : plan.negatives)
                if (!emit("Negative Keyword", part.name, n, negative_match, false)) return state.fail(files);
    }
    // Here the level shows in the Type cell, not in the match type as in write_google: the match
    // type stays the plain name at both levels.
    if (p.negative_level == NegativeLevel::Campaign)
        for (const auto& n : plan.negatives)
            if (!emit("Campaign Negative Keyword", {}, n, negative_match, false)) return state.fail(files);
    state.finished(files);
}

// Naver and Kakao: one list with a 광고그룹 column, or one list per ad group.
void write_korean_list(const AdExportPlan& plan, const std::vector<AdGroupPart>& parts,
                       const std::filesystem::path& path, WriteState& state) {
    const ExportProfile& p = plan.profile;
    const CsvStyle style = platform_style();
    const bool bid = !p.bid.empty();
    const ResultList& list = plan.entries();
    std::vector<std::string_view> cells;
    // Neither layout writes match types or negatives; each keyword takes exactly one row.
    if (p.list_layout == ListLayout::AdGroupColumn) {
        std::vector<std::string_view> header{"광고그룹", "키워드"};
        if (bid) header.push_back("입찰가");
        CsvFileSet files(path, style, header_text(header, style), 1, p.rows_per_file, p.bytes_per_file);
        for (const auto& part : parts)
            for (std::uint32_t e : part.entries) {
                cells.assign({part.name, list[e]});
                if (bid) cells.push_back(p.bid);
                if (!files.row(cells)) return state.fail(files);
                state.keyword_written();
            }
        state.finished(files);
        return;
    }
    // One file set per part, without a header. A split ad group's parts have their own names, so
    // "A 2" goes to its own file, and row or byte caps may number each of them further.
    for (const auto& part : parts) {
        CsvFileSet files(ad_group_file_path(path, part.name), style, {}, 0, p.rows_per_file, p.bytes_per_file);
        for (std::uint32_t e : part.entries) {
            cells.assign({list[e]});
            if (!files.row(cells)) return state.fail(files);
            state.keyword_written();
        }
        // The first file that cannot be committed ends the export; the ones finished before it
        // stay in the outcome.
        if (!state.finished(files)) return;
    }
}

// The user's template: its header as it is, then a row per keyword with
// the keyword (and ad group, bid) in the chosen columns.
void write_template(const AdExportPlan& plan, const std::vector<AdGroupPart>& parts,
                    const std::filesystem::path& path, WriteState& state) {
    const ExportProfile& p = plan.profile;
    // Requires a loaded template, which write_ad_export checks before choosing this writer.
    const CsvTemplate& t = *plan.template_file;
    const TemplateChoice& choice = p.template_choice;
    // A chosen column may lie beyond the template's own. With 3 columns and the bid at index 4,
    // rows are 5 cells wide, so the indexed writes below stay in range.
    std::size_t width = t.columns.size();
    for (auto c : {std::optional<std::size_t>(choice.keyword_column), choice.ad_group_column, choice.bid_column})
        if (c) width = std::max(width, *c + 1);
    CsvFileSet files(path, t.style, t.header, 1, p.rows_per_file, p.bytes_per_file);
    std::vector<std::string_view> cells(width);
    const ResultList& list = plan.entries();
    for (const auto& part : parts)
        for (std::uint32_t e : part.entries) {
            // The cells are reused from row to row. Clearing them leaves every column the user did
            // not choose empty.
            std::fill(cells.begin(), cells.end(), std::string_view());
            cells[choice.keyword_column] = list[e];
            if (choice.ad_group_column) cells[*choice.ad_group_column] = part.name;
            if (choice.bid_column) cells[*choice.bid_column] = p.bid;
            if (!files.row(cells)) return state.fail(files);
            state.keyword_written();
        }
    state.finished(files);
}

}  // namespace

// The steps build on each other: entries are fixed, assigned, gathered, sorted, and only then
// validated. Any failure returns with a null plan and a message.
PrepareOutcome prepare_ad_export(const ResultList& results, const Workspace& workspace, const ExportProfile& profile,
                                 std::atomic<std::uint64_t>* progress) {
    PrepareOutcome out;
    auto plan = std::make_unique<AdExportPlan>();
    plan->profile = profile;
    // Only a pointer is kept, so `results` must stay alive and unchanged until the plan has been
    // written.
    plan->shown = &results;
    plan->negatives = parse_negatives(profile.negatives);
    if (profile.list_layout == ListLayout::Template &&
        (profile.platform == AdPlatform::Naver || profile.platform == AdPlatform::Kakao)) {
        plan->template_file = read_csv_template(path_from_utf8(profile.template_choice.path), out.failure);
        if (!plan->template_file) return out;
    }
    // A sorted list no longer shows the order in which combinations were generated, which
    // assign_ad_groups relies on. The run is repeated with sorting off, except in Single mode,
    // which goes on with the shown list.
    if (workspace.options.sort_enabled && profile.ad_group_mode != AdGroupMode::Single) {
        CombineOptions unsorted = workspace.options;
        unsorted.sort_enabled = false;
        run_combination(workspace.groups, workspace.patterns, unsorted, plan->regenerated);
        plan->use_regenerated = true;
        // Sorting alone cannot change the number of entries, so a different count means the
        // workspace is no longer the one that gave the results.
        if (plan->regenerated.size() != results.size()) {
            out.failure = std::string(kStale);
            return out;
        }
    }
    auto assignment = assign_ad_groups(workspace, plan->entries(), profile);
    if (!assignment) {
        // assign_ad_groups returns nothing for either cause, so the list's size decides which
        // message applies.
        out.failure = std::string(results.size() >= 0xFFFFFFFFu ? kTooMany : kStale);
        return out;
    }
    group_entries(*assignment, *plan);
    // Frees the index held per entry before validation, since the plan now has all it needs from
    // it.
    assignment.reset();
    if (plan->use_regenerated) sort_within_ad_groups(*plan);

    const bool cp949 = plan->template_file && plan->template_file->style.encoding == TextEncoding::Cp949;
    AdValidator validator(plan->profile, ValidationTarget{cp949});
    // Flags are matched to `order` by position, not by entry number. Reordering `order` after this
    // point would pin refusals on the wrong keywords.
    plan->rejected.assign(plan->order.size(), 0);
    for (const auto& g : plan->ad_groups) {
        validator.check_ad_group(plan->entries(),
                                 std::span<const std::uint32_t>(plan->order).subspan(g.begin, g.end - g.begin),
                                 std::span<std::uint8_t>(plan->rejected).subspan(g.begin, g.end - g.begin), progress);
    }
    plan->report = validator.report();
    out.plan = std::move(plan);
    return out;
}

std::vector<AdGroupPart> ad_group_parts(const AdExportPlan& plan) {
    const ExportProfile& p = plan.profile;
    const std::size_t rows_per_keyword = std::max<std::size_t>(1, chosen_match_types(p).size());
    // Negatives use up an ad group's cap only where they are written into it: on platforms with
    // match types, at ad group level.
    const std::size_t negatives_per_group =
        rules_of(p.platform).match_types && p.negative_level == NegativeLevel::AdGroup ? plan.negatives.size() : 0;
    std::size_t per_part = SIZE_MAX;
    if (p.keywords_per_ad_group != 0) {
        // The cap counts rows. With a cap of 1000, 50 negatives and 3 match types, 950 rows
        // remain, giving 316 keywords per part. If the negatives alone reach the cap, a part still
        // takes one keyword, so splitting always moves forward.
        const std::size_t room = p.keywords_per_ad_group > negatives_per_group
                                     ? p.keywords_per_ad_group - negatives_per_group
                                     : 1;
        per_part = std::max<std::size_t>(1, room / rows_per_keyword);
    }
    std::vector<AdGroupPart> parts;
    for (const auto& g : plan.ad_groups) {
        std::size_t number = 1;
        AdGroupPart part{g.name, {}};
        for (std::size_t i = g.begin; i < g.end; ++i) {
            // Refused entries are skipped before the cap is tested, so they take no room in a
            // part.
            if (plan.rejected[i] && !p.keep_invalid) continue;
            // Tested before adding, so a new part opens only when a keyword is waiting for it. At
            // 316 per part, 700 keywords give "A" and "A 2" with 316 each and "A 3" with 68.
            if (part.entries.size() == per_part) {
                parts.push_back(std::move(part));
                part = AdGroupPart{g.name + " " + std::to_string(++number), {}};
            }
            part.entries.push_back(plan.order[i]);
        }
        // An ad group whose entries were all refused yields no part, and therefore no negatives
        // either.
        if (!part.entries.empty()) parts.push_back(std::move(part));
    }
    return parts;
}

// For "out.csv" and the ad group "a/b" this gives "out-a_b.csv" in the same folder. The pieces are
// joined as UTF-8 so that Korean names do not pass through the system's code page.
std::filesystem::path ad_group_file_path(const std::filesystem::path& path, std::string_view ad_group) {
    std::filesystem::path out = path;
    out.replace_filename(path.stem().u8string() + u8"-" +
                         std::filesystem::u8path(sanitized_file_part(ad_group)).u8string() +
                         path.extension().u8string());
    return out;
}

AdWriteOutcome write_ad_export(const AdExportPlan& plan, const std::filesystem::path& path,
                               std::atomic<std::uint64_t>* progress) {
    WriteState state;
    // Success is assumed from the start; only WriteState::fail clears it.
    state.outcome.ok = true;
    state.progress = progress;
    state.outcome.dropped = plan.profile.keep_invalid ? 0 : plan.report.rejected;
    const auto parts = ad_group_parts(plan);
    switch (plan.profile.platform) {
    case AdPlatform::GoogleAds: write_google(plan, parts, path, state); break;
    case AdPlatform::Microsoft: write_microsoft(plan, parts, path, state); break;
    case AdPlatform::Naver:
    case AdPlatform::Kakao:
        // The loaded template decides, not the layout setting: prepare_ad_export reads one only
        // for these two platforms when the Template layout is chosen.
        if (plan.template_file) write_template(plan, parts, path, state);
        else write_korean_list(plan, parts, path, state);
        break;
    case AdPlatform::Plain: break;
    }
    return state.outcome;
}

}  // namespace kalvo
