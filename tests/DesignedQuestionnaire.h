// The questionnaire as it was designed, written down for the tests on their own, apart from the program's tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Every question letter for letter, with the odd spacing and the typing errors of the originals, its weight, the
// bonus positions with their remarks, and the totals that follow from them. A test that needs a text, a weight or
// a score takes it from here, so that a change to one of them shows up in every test that relies on it.
// The Python tests read these tables through tests/designed.py, which refuses them if their rows take another
// shape: a change of shape goes with a change of that reader.
namespace Designed {

// The characters of each line of a text's box as the program breaks it, top to bottom, without the spaces at the
// breaks, and zero after the last line. They stand beside the text so that a new text comes with its lines.
using TLines = std::array<std::int32_t, 3>;

struct TQuestion {
    std::string_view Text;
    std::int32_t Weight;
    // In the main window's question label.
    TLines Lines;
};

// In position order; the end entry after the last question is empty and worth nothing.
inline constexpr std::array<TQuestion, 54> Questions{{
    /*  0 */ {"Nevettél-e valaha más ember balszerencséjén?", 2, {44}},
    /*  1 */ {"Kinevetted-e valaha testileg/szellemileg visszamaradott embertársadat?", 3, {40, 29}},
    /*  2 */ {"Megrugdosnál egy elkényeztett kis szobakutyát, ha a gazdája nem látja?", 4, {46, 23}},
    /*  3 */ {"Okoztál már pusztán a poén kedvéért kb. egy havi minimálbérnél nagyobb anyagi kárt?", 5, {43, 39}},
    /*  4 */ {"Fogyasztottál már alkoholt?", 2, {27}},
    /*  5 */ {"Voltál már részeg?", 3, {18}},
    /*  6 */ {"Játszottál már italozós játékokat? (Pl.:Dallaszozás, üvegezés...)", 4, {34, 30}},
    /*  7 */ {"Előfordult már, hogy annyit ittál, hogy összestél?", 4, {39, 10}},
    /*  8 */ {"Ittál már annyit, hogy elhányod magad?", 4, {38}},
    /*  9 */ {"Ittál már annyit, hogy ne emlékezz rá, hogy mi történt veled elözö éjszaka?", 6, {46, 28}},
    /* 10 */ {"Távolítottak már el eröszakkal kocsmából, vagy bárból?", 6, {46, 7}},
    /* 11 */ {"Kezdeményeztél már kocsmai verekedést?", 7, {38}},
    /* 12 */ {"Voltál már kiütve több, mint 48 órán keresztül?", 8, {47}},
    /* 13 */ {"Rendszeresen iszol hetente legalább három alkalommal?", 7, {41, 11}},
    /* 14 */ {"Aludtál el / döltél már ki kocsmában, vagy hasonló nyilvános szórakozóhelyen?", 3, {42, 34}},
    /* 15 */ {"Okoztál már 8 napon túl gyógyuló sérülést valakinek?", 5, {41, 10}},
    /* 16 */ {"Kipróbáltad már valaha a füvet ?", 2, {32}},
    /* 17 */ {"Rendszeresen fogyasztassz könnyü drogokat?", 5, {42}},
    /* 18 */ {"Vásároltál már kábítószert?", 5, {27}},
    /* 19 */ {"Adtál már el kábítószert?", 7, {25}},
    /* 20 */ {"Vettél már be altatókat?", 3, {24}},
    /* 21 */ {"Használtál már hallucinogén szereket?", 4, {37}},
    /* 22 */ {"Próbálkoztál már 'kemény' drogokkal?", 6, {36}},
    /* 23 */ {"Volt már valaha randid?", 2, {23}},
    /* 24 */ {"Volt már sexuális kapcsolatod?", 2, {30}},
    /* 25 */ {"Fürödtél vagy zuhanyoztál már együt veled ellentétes nemüvel?", 4, {41, 19}},
    /* 26 */ {"Fizettél már valaha sexért?", 5, {27}},
    /* 27 */ {"Feküdtél már le valakivel valamilyen juttatásért?", 6, {36, 12}},
    /* 28 */
    {"Volt már sexuális kapcsolatod olyan valakivel, aki közben részeg, öntudatlan, vagy magatehetetlen volt?",
     6,
     {46, 35, 20}},
    /* 29 */ {"Sikerült már valakit itallal, vagy droggal rábírnod, hogy lefeküdjön veled?", 6, {42, 32}},
    /* 30 */ {"Próbálkoztál valaha az orális sexel?", 4, {36}},
    /* 31 */ {"Próbálkoztál már az anális sexel?", 6, {33}},
    /* 32 */ {"Kipróbáltad már a 69 -es poziciót?", 5, {34}},
    /* 33 */ {"Volt már abortuszod, vagy ejtettél már teherbe valakit akinek ezért igen?", 6, {46, 26}},
    /* 34 */ {"Volt már sexuális kapcsolatod több emberrel egy időben?", 7, {43, 11}},
    /* 35 */ {"Volt már sexuális kapcsolatod egynél több emberrel egy héten belül?", 7, {41, 25}},
    /* 36 */ {"Szeretkeztél már valaha nyilvános helyen?", 4, {41}},
    /* 37 */ {"Volt már sexuális kapcsolatod veled azonos nemüvel?", 6, {42, 8}},
    /* 38 */ {"Próbálkoztál már valaha szad-mazo előjátékokkal?", 5, {33, 14}},
    /* 39 */ {"Használtál már sexuális segédeszközöket? (Neeem, nem a condom az nem az...)", 5, {40, 34}},
    /* 40 */ {"Vesztetted már el az eszméletedet rövid időre a sex hevében?", 5, {47, 12}},
    /* 41 */ {"Vetted már el valakinek a szüzességét?", 4, {38}},
    /* 42 */ {"Végeztél már önkielégítést nyilvános helyen?", 4, {44}},
    /* 43 */ {"Végeztél már önkielégítést miközben valakivel telefonon beszélsz?", 3, {45, 19}},
    /* 44 */ {"Volt már olyan, hogy önkielégítés közben valamilyik csaláltagodra/rokonodra gondoltál?", 5, {40, 45}},
    /* 45 */ {"Vásároltál már valamit sex-shop ban?", 3, {36}},
    /* 46 */ {"Felizgat ha olyan körülmények között szeretkezel, ahol esetleg meglátnak?", 4, {36, 36}},
    /* 47 */ {"Nyaltad már meg valakinek a fülét, vagy nyalta már meg valaki a füledet?", 2, {46, 25}},
    /* 48 */ {"Nyalta már meg valaki a lábujjadat, vagy nyaltad már meg valakinek a lábujját?", 3, {40, 37}},
    /* 49 */ {"Próbálkoztál már nekrofíliával, pedofíliával hogy felizgatsd magad?", 8, {44, 22}},
    /* 50 */ {"Tulajdonítottál már el valaha valamit?", 5, {38}},
    /* 51 */ {"Vezettél már úgy közúti forgalomban, hogy nem volt érvényes jogosítványod?", 4, {45, 28}},
    /* 52 */ {"Léptém már meg otthonról több napra úgy, hogy nem szóltál senkinek?", 5, {40, 26}},
    /* 53 */ {"És végül:Voltál már letartóztatva?", 7, {34}},
}};

inline constexpr std::int32_t QuestionCount = static_cast<std::int32_t>(Questions.size());
inline constexpr std::int32_t EndPosition = QuestionCount;

struct TBonus {
    // The position that the Yes reaches, one past the question that the remark follows up.
    std::int32_t Position;
    std::string_view Remark;
    // In the bonus window's remark label.
    TLines Lines;
};

inline constexpr std::array<TBonus, 10> Bonuses{{
    {9, "Ha lehánytad magadat, vagy valaki mást!", {33, 5}},
    {14, "Ha ennél többször!!!", {20}},
    {18, "Ha több, mint heti négyszer!!!", {30}},
    {26, "Ha egynél többel!!!", {19}},
    {27, "Ha rendszeresen!!!", {18}},
    {31, "Ha elértél orgazmust!!!", {23}},
    {32, "Ha elértél orgazmust!!!", {23}},
    {51, "Ha nem azért mer tetszett hanem, hogy eladd!!!", {32, 13}},
    {52, "Ha a rendőr megpróbált igazoltatni, de sikerült meglépned!!!", {35, 24}},
    {54, "Ha el is ítéltek!!!", {19}},
}};

inline constexpr std::int32_t BonusPoints = 5;

constexpr bool IsBonusPosition(std::int32_t Position)
{
    for (const TBonus& Bonus : Bonuses)
        if (Bonus.Position == Position)
            return true;
    return false;
}

// What a Yes to every question from First to Last, both included, adds to the score.
constexpr std::int32_t WeightOf(std::int32_t First, std::int32_t Last)
{
    std::int32_t Sum = 0;
    for (std::int32_t Position = First; Position <= Last; ++Position)
        Sum += Questions.at(static_cast<std::size_t>(Position)).Weight;
    return Sum;
}

// What the Yes answers that reach the bonus positions add, bonuses not included.
constexpr std::int32_t WeightOfBonusQuestions()
{
    std::int32_t Sum = 0;
    for (const TBonus& Bonus : Bonuses)
        Sum += WeightOf(Bonus.Position - 1, Bonus.Position - 1);
    return Sum;
}

inline constexpr std::int32_t WeightOfAll = WeightOf(0, QuestionCount - 1);
inline constexpr std::int32_t AllBonuses = static_cast<std::int32_t>(Bonuses.size()) * BonusPoints;
// Every question answered Yes and every bonus claimed.
inline constexpr std::int32_t HighestScore = WeightOfAll + AllBonuses;

} // namespace Designed
