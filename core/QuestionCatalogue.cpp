/*
 * Serves each question and its weight from a constant table that is laid out and checked entirely
 * at compile time, so a lookup needs no set-up and no order of calls. The static assertions read
 * the table during the build and stop it when a text, a weight or the total no longer fits. At run
 * time only the lookup is left, which turns a position into a reference into the table. The order
 * of the entries matters beyond this table, because the bonus remarks are keyed by position: key 9
 * follows up entry 8, so moving a question means moving its remark's key too.
 */
#include "core/QuestionCatalogue.h"

#include <array>
#include <cstddef>

namespace {

// The texts are held as UTF-8; this fails to compile if the compiler turns them into another
// encoding, which would draw the wrong letters.
static_assert(std::string_view("ő") == "\xC5\x91", "source and execution character sets must be UTF-8");

// Every question in position order, then the end entry at EndPosition.
constexpr std::array<TQuestionEntry, TQuestionCatalogue::EndPosition + 1> Entries{{
    /*  0 */ {"Nevettél-e valaha más ember balszerencséjén?", 2},
    /*  1 */ {"Kinevetted-e valaha testileg/szellemileg visszamaradott embertársadat?", 3},
    /*  2 */ {"Megrugdosnál egy elkényeztett kis szobakutyát, ha a gazdája nem látja?", 4},
    /*  3 */ {"Okoztál már pusztán a poén kedvéért kb. egy havi minimálbérnél nagyobb anyagi kárt?", 5},
    /*  4 */ {"Fogyasztottál már alkoholt?", 2},
    /*  5 */ {"Voltál már részeg?", 3},
    /*  6 */ {"Játszottál már italozós játékokat? (Pl.:Dallaszozás, üvegezés...)", 4},
    /*  7 */ {"Előfordult már, hogy annyit ittál, hogy összestél?", 4},
    /*  8 */ {"Ittál már annyit, hogy elhányod magad?", 4},
    /*  9 */ {"Ittál már annyit, hogy ne emlékezz rá, hogy mi történt veled elözö éjszaka?", 6},
    /* 10 */ {"Távolítottak már el eröszakkal kocsmából, vagy bárból?", 6},
    /* 11 */ {"Kezdeményeztél már kocsmai verekedést?", 7},
    /* 12 */ {"Voltál már kiütve több, mint 48 órán keresztül?", 8},
    /* 13 */ {"Rendszeresen iszol hetente legalább három alkalommal?", 7},
    /* 14 */ {"Aludtál el / döltél már ki kocsmában, vagy hasonló nyilvános szórakozóhelyen?", 3},
    /* 15 */ {"Okoztál már 8 napon túl gyógyuló sérülést valakinek?", 5},
    /* 16 */ {"Kipróbáltad már valaha a füvet ?", 2},
    /* 17 */ {"Rendszeresen fogyasztassz könnyü drogokat?", 5},
    /* 18 */ {"Vásároltál már kábítószert?", 5},
    /* 19 */ {"Adtál már el kábítószert?", 7},
    /* 20 */ {"Vettél már be altatókat?", 3},
    /* 21 */ {"Használtál már hallucinogén szereket?", 4},
    /* 22 */ {"Próbálkoztál már 'kemény' drogokkal?", 6},
    /* 23 */ {"Volt már valaha randid?", 2},
    /* 24 */ {"Volt már sexuális kapcsolatod?", 2},
    /* 25 */ {"Fürödtél vagy zuhanyoztál már együt veled ellentétes nemüvel?", 4},
    /* 26 */ {"Fizettél már valaha sexért?", 5},
    /* 27 */ {"Feküdtél már le valakivel valamilyen juttatásért?", 6},
    /* 28 */
    {"Volt már sexuális kapcsolatod olyan valakivel, aki közben részeg, öntudatlan, vagy magatehetetlen volt?", 6},
    /* 29 */ {"Sikerült már valakit itallal, vagy droggal rábírnod, hogy lefeküdjön veled?", 6},
    /* 30 */ {"Próbálkoztál valaha az orális sexel?", 4},
    /* 31 */ {"Próbálkoztál már az anális sexel?", 6},
    /* 32 */ {"Kipróbáltad már a 69 -es poziciót?", 5},
    /* 33 */ {"Volt már abortuszod, vagy ejtettél már teherbe valakit akinek ezért igen?", 6},
    /* 34 */ {"Volt már sexuális kapcsolatod több emberrel egy időben?", 7},
    /* 35 */ {"Volt már sexuális kapcsolatod egynél több emberrel egy héten belül?", 7},
    /* 36 */ {"Szeretkeztél már valaha nyilvános helyen?", 4},
    /* 37 */ {"Volt már sexuális kapcsolatod veled azonos nemüvel?", 6},
    /* 38 */ {"Próbálkoztál már valaha szad-mazo előjátékokkal?", 5},
    /* 39 */ {"Használtál már sexuális segédeszközöket? (Neeem, nem a condom az nem az...)", 5},
    /* 40 */ {"Vesztetted már el az eszméletedet rövid időre a sex hevében?", 5},
    /* 41 */ {"Vetted már el valakinek a szüzességét?", 4},
    /* 42 */ {"Végeztél már önkielégítést nyilvános helyen?", 4},
    /* 43 */ {"Végeztél már önkielégítést miközben valakivel telefonon beszélsz?", 3},
    /* 44 */ {"Volt már olyan, hogy önkielégítés közben valamilyik csaláltagodra/rokonodra gondoltál?", 5},
    /* 45 */ {"Vásároltál már valamit sex-shop ban?", 3},
    /* 46 */ {"Felizgat ha olyan körülmények között szeretkezel, ahol esetleg meglátnak?", 4},
    /* 47 */ {"Nyaltad már meg valakinek a fülét, vagy nyalta már meg valaki a füledet?", 2},
    /* 48 */ {"Nyalta már meg valaki a lábujjadat, vagy nyaltad már meg valakinek a lábujját?", 3},
    /* 49 */ {"Próbálkoztál már nekrofíliával, pedofíliával hogy felizgatsd magad?", 8},
    /* 50 */ {"Tulajdonítottál már el valaha valamit?", 5},
    /* 51 */ {"Vezettél már úgy közúti forgalomban, hogy nem volt érvényes jogosítványod?", 4},
    /* 52 */ {"Léptém már meg otthonról több napra úgy, hogy nem szóltál senkinek?", 5},
    /* 53 */ {"És végül:Voltál már letartóztatva?", 7},
    /* 54 */ {"", 0},
}};

// The loop stops before the end entry, whose empty text and zero weight would fail the test. It
// also catches a deleted question: the array keeps its 55 elements, so the end entry slides to
// position 53, a zeroed element fills 54, and the empty text at 53 returns false. A question too
// many does not get this far, since the array then has more initialisers than elements.
constexpr bool QuestionsAreWellFormed()
{
    for (std::int32_t Position = 0; Position < TQuestionCatalogue::QuestionCount; ++Position) {
        // Array indexes are unsigned; Position starts at 0 and only grows, so the conversion keeps
        // its value.
        const TQuestionEntry& Entry = Entries[static_cast<std::size_t>(Position)];
        if (Entry.Text.empty() || Entry.Weight < 2 || Entry.Weight > 8)
            return false;
    }
    return true;
}

// Adds up the whole table, the end entry included, which contributes 0. The first four entries,
// for instance, give 2 + 3 + 4 + 5 = 14. Changing one weight changes the sum, so the expected
// total below has to be changed along with it, and the highest score with that.
constexpr std::int32_t TotalWeight()
{
    std::int32_t Sum = 0;
    for (const TQuestionEntry& Entry : Entries)
        Sum += Entry.Weight;
    return Sum;
}

// The table is sized by EndPosition while the check above loops to QuestionCount. Were the count
// smaller, the last questions would go unchecked; were it larger, the loop would run into the end
// entry.
static_assert(TQuestionCatalogue::QuestionCount == TQuestionCatalogue::EndPosition);
static_assert(QuestionsAreWellFormed(), "every question has a text and a weight from 2 to 8");
// With EndPosition + 1 elements, back() is the entry at EndPosition, the one that EntryAt falls
// back on. Its zero weight means that such a fallback can never add points to a score.
static_assert(Entries.back().Text.empty() && Entries.back().Weight == 0, "the end entry is empty and worth nothing");
// The highest score, 303, is this plus ten bonuses of 5 points.
static_assert(TotalWeight() == 253, "a Yes to every question scores 253");

} // namespace

// The reference points into the constant table, so it stays valid for the whole run and repeated
// calls for one position give the same object.
const TQuestionEntry& TQuestionCatalogue::EntryAt(std::int32_t Position)
{
    // Both ends are tested because Position is signed: -1 and 55 each become 54, while 0 to 54
    // pass unchanged. Without the lower test, the cast below would turn -1 into a huge index. A
    // caller that needs to know whether the questions are over compares its own position with
    // EndPosition, as TQuiz does, since the entry does not tell whether the position was replaced.
    if (Position < 0 || Position > EndPosition)
        Position = EndPosition;
    return Entries[static_cast<std::size_t>(Position)];
}
