"""The questionnaire as it was designed, written down for the tests on their own, apart from the program's
tables: every question letter for letter with its weight, the bonus positions with their remarks, and the totals
that follow from them. A test that needs a text, a weight or a score takes it from here."""

# (text, weight) in position order, the odd spacing and the typing errors of the originals kept.
QUESTIONS = (
    ("Nevettél-e valaha más ember balszerencséjén?", 2),  # 0
    ("Kinevetted-e valaha testileg/szellemileg visszamaradott embertársadat?", 3),  # 1
    ("Megrugdosnál egy elkényeztett kis szobakutyát, ha a gazdája nem látja?", 4),  # 2
    ("Okoztál már pusztán a poén kedvéért kb. egy havi minimálbérnél nagyobb anyagi kárt?", 5),  # 3
    ("Fogyasztottál már alkoholt?", 2),  # 4
    ("Voltál már részeg?", 3),  # 5
    ("Játszottál már italozós játékokat? (Pl.:Dallaszozás, üvegezés...)", 4),  # 6
    ("Előfordult már, hogy annyit ittál, hogy összestél?", 4),  # 7
    ("Ittál már annyit, hogy elhányod magad?", 4),  # 8
    ("Ittál már annyit, hogy ne emlékezz rá, hogy mi történt veled elözö éjszaka?", 6),  # 9
    ("Távolítottak már el eröszakkal kocsmából, vagy bárból?", 6),  # 10
    ("Kezdeményeztél már kocsmai verekedést?", 7),  # 11
    ("Voltál már kiütve több, mint 48 órán keresztül?", 8),  # 12
    ("Rendszeresen iszol hetente legalább három alkalommal?", 7),  # 13
    ("Aludtál el / döltél már ki kocsmában, vagy hasonló nyilvános szórakozóhelyen?", 3),  # 14
    ("Okoztál már 8 napon túl gyógyuló sérülést valakinek?", 5),  # 15
    ("Kipróbáltad már valaha a füvet ?", 2),  # 16
    ("Rendszeresen fogyasztassz könnyü drogokat?", 5),  # 17
    ("Vásároltál már kábítószert?", 5),  # 18
    ("Adtál már el kábítószert?", 7),  # 19
    ("Vettél már be altatókat?", 3),  # 20
    ("Használtál már hallucinogén szereket?", 4),  # 21
    ("Próbálkoztál már 'kemény' drogokkal?", 6),  # 22
    ("Volt már valaha randid?", 2),  # 23
    ("Volt már sexuális kapcsolatod?", 2),  # 24
    ("Fürödtél vagy zuhanyoztál már együt veled ellentétes nemüvel?", 4),  # 25
    ("Fizettél már valaha sexért?", 5),  # 26
    ("Feküdtél már le valakivel valamilyen juttatásért?", 6),  # 27
    ("Volt már sexuális kapcsolatod olyan valakivel, aki közben részeg, öntudatlan, vagy magatehetetlen volt?", 6),  # 28
    ("Sikerült már valakit itallal, vagy droggal rábírnod, hogy lefeküdjön veled?", 6),  # 29
    ("Próbálkoztál valaha az orális sexel?", 4),  # 30
    ("Próbálkoztál már az anális sexel?", 6),  # 31
    ("Kipróbáltad már a 69 -es poziciót?", 5),  # 32
    ("Volt már abortuszod, vagy ejtettél már teherbe valakit akinek ezért igen?", 6),  # 33
    ("Volt már sexuális kapcsolatod több emberrel egy időben?", 7),  # 34
    ("Volt már sexuális kapcsolatod egynél több emberrel egy héten belül?", 7),  # 35
    ("Szeretkeztél már valaha nyilvános helyen?", 4),  # 36
    ("Volt már sexuális kapcsolatod veled azonos nemüvel?", 6),  # 37
    ("Próbálkoztál már valaha szad-mazo előjátékokkal?", 5),  # 38
    ("Használtál már sexuális segédeszközöket? (Neeem, nem a condom az nem az...)", 5),  # 39
    ("Vesztetted már el az eszméletedet rövid időre a sex hevében?", 5),  # 40
    ("Vetted már el valakinek a szüzességét?", 4),  # 41
    ("Végeztél már önkielégítést nyilvános helyen?", 4),  # 42
    ("Végeztél már önkielégítést miközben valakivel telefonon beszélsz?", 3),  # 43
    ("Volt már olyan, hogy önkielégítés közben valamilyik csaláltagodra/rokonodra gondoltál?", 5),  # 44
    ("Vásároltál már valamit sex-shop ban?", 3),  # 45
    ("Felizgat ha olyan körülmények között szeretkezel, ahol esetleg meglátnak?", 4),  # 46
    ("Nyaltad már meg valakinek a fülét, vagy nyalta már meg valaki a füledet?", 2),  # 47
    ("Nyalta már meg valaki a lábujjadat, vagy nyaltad már meg valakinek a lábujját?", 3),  # 48
    ("Próbálkoztál már nekrofíliával, pedofíliával hogy felizgatsd magad?", 8),  # 49
    ("Tulajdonítottál már el valaha valamit?", 5),  # 50
    ("Vezettél már úgy közúti forgalomban, hogy nem volt érvényes jogosítványod?", 4),  # 51
    ("Léptém már meg otthonról több napra úgy, hogy nem szóltál senkinek?", 5),  # 52
    ("És végül:Voltál már letartóztatva?", 7),  # 53
)

QUESTION_COUNT = len(QUESTIONS)

# The position that a Yes reaches, one past the question that the remark follows up, and the remark.
BONUS_REMARKS = {
    9: "Ha lehánytad magadat, vagy valaki mást!",
    14: "Ha ennél többször!!!",
    18: "Ha több, mint heti négyszer!!!",
    26: "Ha egynél többel!!!",
    27: "Ha rendszeresen!!!",
    31: "Ha elértél orgazmust!!!",
    32: "Ha elértél orgazmust!!!",
    51: "Ha nem azért mer tetszett hanem, hogy eladd!!!",
    52: "Ha a rendőr megpróbált igazoltatni, de sikerült meglépned!!!",
    54: "Ha el is ítéltek!!!",
}

BONUS_POINTS = 5

# The questions whose Yes brings up the bonus window.
BONUS_QUESTIONS = frozenset(position - 1 for position in BONUS_REMARKS)


def weight_of(positions):
    """What a Yes to each question at the given positions adds to the score."""
    return sum(QUESTIONS[position][1] for position in positions)


WEIGHT_OF_ALL = weight_of(range(QUESTION_COUNT))
# Every question answered Yes and every bonus claimed.
HIGHEST_SCORE = WEIGHT_OF_ALL + len(BONUS_REMARKS) * BONUS_POINTS
