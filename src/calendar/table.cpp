// The built-in table of holidays and memorable days: 82 rows, each a date form, a group, a
// picture name and the day's name in ten languages (Russian first, then English, then the
// languages 2..9 of the Words table), followed by a note that nobody reads (the countries
// that keep the day, or a remark).
//
// Order: the civil and memorial days by date (the two weekday rows at their month's place),
// then the Orthodox rows (Easter, its three movable feasts, the fixed feasts by date), then
// the Catholic rows (Easter, the fixed feasts by date). The pictures of one day turn in this
// order. An apostrophe of the English texts is written as the grave accent "`".
#include <array>
#include <string>
#include <vector>

#include "calendar/calendar.h"

namespace vantorn::calendar {
namespace {

// One entry of the built-in table, kept as separate C strings so that each field stands on its own
// line of source; buildRows joins them into the single '#'-separated text that CalendarEntry hands
// out. The head, every text and the note of each row must all point at text, because buildRows
// appends each of them as a C string without any check. None of them may contain '#', since that
// character is the only field separator in the joined row.
struct Row {
  // Exactly 25 characters wide, so the fixed positions described in calendar.h hold: ten for the
  // date form, '#', three for the group, '#', nine for the picture, '#'. Short picture names are
  // padded to nine characters, as in "R_LOVE000" and "R_8MARCH0". Movable forms keep the same
  // width: in "****3.2.01", W is 3, D is 2 (Monday, since 1 is Sunday) and the month is 01, which
  // gives the third Monday of January. A real year such as 1945 in "09.05.1945" is the year an
  // anniversary is counted from.
  const char* head;                   // "dd.mm.yyyy#GRP#R_PICTURE#" (25 characters)
  // Russian comes first and English second here, while TInfoX::Str puts English at index 0 and
  // Russian at index 1. Anyone who reorders these ten texts must also keep the parsing in step.
  // Languages 2..9 follow in the same order as the Words table. English apostrophes are written as
  // "`", while other languages keep their own typographic marks.
  std::array<const char*, 10> texts;  // ru, en, de, fr, es, zh, it, cs, ja, ko
  // Free text placed after the tenth text's '#' with no terminator of its own. Commas and spaces
  // are allowed in it, but '#' is not.
  const char* note;
};

// clang-format off
const Row kRows[kCalendarRows] = {
  // --- Civil and memorial days, by date ---
  {"01.01.0000#ALL#R_NEWYEAR#", {"Новый год", "New Year", "Neues Jahr", "Nouvelle année", "Año nuevo", "新年", "Capodanno", "Nový rok", "新年", "새해"}, "RUS,USA,FRA,ISP"},
  {"20.01.0000#USA#R_USAFLAG#", {"День инаугурации", "Inauguration day", "Tag der Amtseinführung", "Jour de l’investiture", "Día de la Investidura", "总统就职日", "Giorno dell’insediamento", "Den inaugurace", "大統領就任式の日", "대통령 취임식 날"}, "USA"},
  {"25.01.0000#RUS#R_RUSZNAN#", {"Татьянин день, День российского студенчества", "Tatiana`s day, the day of Russian students", "Tatjanatag, Tag der russischen Studenten", "Sainte-Tatiana, fête des étudiants russes", "Día de Santa Tatiana, día de los estudiantes rusos", "塔季扬娜节，俄罗斯大学生日", "Santa Tatiana, festa degli studenti russi", "Tatjanin den, den ruských studentů", "タチアナの日（ロシアの学生の日）", "타티야나의 날, 러시아 대학생의 날"}, "RUS"},
  {"27.01.0000#RUS#R_RUSORDN#", {"День снятия блокады Ленинграда", "Day of the lifting of the siege of Leningrad", "Tag der Befreiung Leningrads von der Blockade", "Jour de la levée du siège de Léningrad", "Día del levantamiento del sitio de Leningrado", "列宁格勒解围纪念日", "Giorno della fine dell’assedio di Leningrado", "Den prolomení blokády Leningradu", "レニングラード包囲解放の日", "레닌그라드 봉쇄 해제의 날"}, "RUS"},
  {"****3.2.01#USA#R_USAFLAG#", {"Национальный день памяти борца за гражданские права", "National memorial day of a civil-rights leader", "Nationaler Gedenktag eines Bürgerrechtlers", "Journée nationale du souvenir d’un militant des droits civiques", "Día nacional en memoria de un líder de los derechos civiles", "民权领袖全国纪念日", "Giornata nazionale in memoria di un leader dei diritti civili", "Národní den památky bojovníka za občanská práva", "公民権運動指導者の国民記念日", "민권 운동 지도자 국가 기념일"}, "USA, third Monday of January"},
  {"02.02.1943#RUS#R_RUSORDN#", {"День победы советских войск в Сталинградской битве", "The day of the victory of Soviet forces in the battle of Stalingrad", "Tag des Sieges der sowjetischen Truppen in der Schlacht von Stalingrad", "Jour de la victoire des forces soviétiques à la bataille de Stalingrad", "Día de la victoria de las fuerzas soviéticas en la batalla de Stalingrado", "斯大林格勒战役苏军胜利日", "Giorno della vittoria delle forze sovietiche nella battaglia di Stalingrado", "Den vítězství sovětských vojsk v bitvě u Stalingradu", "スターリングラード攻防戦でのソ連軍勝利の日", "스탈린그라드 전투 소련군 승리의 날"}, "RUS"},
  {"08.02.0000#RUS#R_RUSFLAG#", {"День российской науки", "The day of Russian Science", "Tag der russischen Wissenschaft", "Journée de la science russe", "Día de la Ciencia Rusa", "俄罗斯科学日", "Giornata della scienza russa", "Den ruské vědy", "ロシア科学の日", "러시아 과학의 날"}, "RUS"},
  {"14.02.0000#ALL#R_LOVE000#", {"День святого Валентина", "Valentine`s day", "Valentinstag", "Saint-Valentin", "Día de San Valentín", "情人节", "San Valentino", "Svátek svatého Valentýna", "バレンタインデー", "밸런타인데이"}, "RUS,USA,FRA,ISP"},
  {"23.02.0000#RUS#R_RUSGEOR#", {"День защитника Отечества", "Defender of the fatherland day", "Tag des Vaterlandsverteidigers", "Jour du défenseur de la patrie", "Día del Defensor de la Patria", "祖国保卫者日", "Giorno del difensore della patria", "Den obránců vlasti", "祖国防衛者の日", "조국 수호자의 날"}, "RUS"},
  {"08.03.0000#ALL#R_8MARCH0#", {"Международный женский день", "International women`s day", "Internationaler Frauentag", "Journée internationale des femmes", "Día Internacional de la Mujer", "国际妇女节", "Giornata internazionale della donna", "Mezinárodní den žen", "国際女性デー", "세계 여성의 날"}, "RUS,USA,FRA,ISP"},
  {"17.03.0000#USA#R_USAPATR#", {"День покровителя Ирландии", "Day of Ireland`s patron saint", "Tag des Schutzheiligen Irlands", "Fête du saint patron de l’Irlande", "Día del santo patrón de Irlanda", "爱尔兰主保圣人节", "Festa del santo patrono d’Irlanda", "Den patrona Irska", "アイルランドの守護聖人の祝日", "아일랜드 수호성인의 날"}, "USA, IRL"},
  {"01.04.0000#ALL#R_1April0#", {"День смеха", "April Fool`s day", "Aprilscherztag", "Poisson d’avril", "Día de las bromas de abril", "愚人节", "Pesce d’aprile", "Apríl", "エイプリルフール", "만우절"}, "RUS,USA,FRA,ISP"},
  {"02.04.0000#RUS#R_RUSFLAG#", {"День единения народов", "Unity day", "Tag der Einheit der Völker", "Jour de l’unité des peuples", "Día de la unidad de los pueblos", "人民团结日", "Giornata dell’unità dei popoli", "Den jednoty národů", "諸民族団結の日", "민족 단결의 날"}, "RUS"},
  {"12.04.0000#RUS#R_RUSFLAG#", {"День космонавтики", "Day of cosmonautics", "Tag der Raumfahrt", "Journée de la cosmonautique", "Día de la Cosmonáutica", "航天日", "Giornata della cosmonautica", "Den kosmonautiky", "宇宙飛行士の日", "우주 비행의 날"}, "RUS"},
  {"18.04.1242#RUS#R_RUSGEOR#", {"День победы русских воинов в Ледовом побоище", "The day of the victory of the Russian army in the battle on the ice", "Tag des Sieges des russischen Heeres in der Schlacht auf dem Eise", "Jour de la victoire de l’armée russe à la bataille des glaces", "Día de la victoria del ejército ruso en la batalla del lago helado", "冰湖战役俄军胜利日", "Giorno della vittoria dell’esercito russo nella battaglia del ghiaccio", "Den vítězství ruského vojska v bitvě na ledu", "氷上の戦いでのロシア軍勝利の日", "얼음 위의 전투 러시아군 승리의 날"}, "RUS"},
  {"01.05.0000#ALL#R_1May000#", {"Праздник весны и труда", "Labor Day", "Tag der Arbeit", "Fête du Travail", "Día del Trabajo", "劳动节", "Festa dei lavoratori", "Svátek práce", "メーデー", "노동절"}, "RUS,FRA,ISP"},
  {"02.05.0000#ISP#R_ISPFLAG#", {"День Мадрида", "Day Of Madrid", "Tag von Madrid", "Fête de Madrid", "Día de la Comunidad de Madrid", "马德里日", "Festa di Madrid", "Den Madridu", "マドリードの日", "마드리드의 날"}, "ISP"},
  {"07.05.0000#RUS#R_RUSFLAG#", {"День радио", "Radio day", "Tag des Radios", "Journée de la radio", "Día de la Radio", "无线电日", "Giornata della radio", "Den rádia", "ラジオの日", "라디오의 날"}, "RUS"},
  {"08.05.0000#FRA#R_FRAFLAG#", {"День Победы", "Victory day", "Tag des Sieges", "Fête de la Victoire", "Día de la Victoria", "胜利日", "Festa della vittoria", "Den vítězství", "戦勝記念日", "승전 기념일"}, "FRA"},
  {"09.05.1945#RUS#R_RUSORDN#", {"День Победы в Великой Отечественной войне", "Victory day in Great Patriotic war", "Tag des Sieges im Großen Vaterländischen Krieg", "Jour de la Victoire dans la Grande Guerre patriotique", "Día de la Victoria en la Gran Guerra Patria", "伟大卫国战争胜利日", "Giorno della vittoria nella Grande guerra patriottica", "Den vítězství ve Velké vlastenecké válce", "大祖国戦争戦勝記念日", "대조국전쟁 승전 기념일"}, "RUS"},
  {"24.05.0000#RUS#R_RUSFLAG#", {"День славянской письменности и культуры", "The day of Slavonic Literature and culture", "Tag des slawischen Schrifttums und der Kultur", "Jour de l’écriture et de la culture slaves", "Día de la Escritura y la Cultura Eslavas", "斯拉夫文字与文化节", "Giornata della letteratura e della cultura slava", "Den slovanského písemnictví a kultury", "スラブ文字と文化の日", "슬라브 문자와 문화의 날"}, "RUS"},
  {"29.05.0000#RUS#R_RUSFLAG#", {"День химика", "Chemist`s day", "Tag des Chemikers", "Journée du chimiste", "Día del Químico", "化学工作者日", "Giornata del chimico", "Den chemiků", "化学者の日", "화학자의 날"}, "RUS"},
  {"01.06.0000#ALL#R_BABY000#", {"Международный день защиты детей", "International children`s day", "Internationaler Kindertag", "Journée internationale des enfants", "Día Internacional del Niño", "国际儿童节", "Giornata internazionale dei bambini", "Mezinárodní den dětí", "国際子どもの日", "국제 어린이날"}, "RUS"},
  {"12.06.0000#RUS#R_RUSFLAG#", {"День России", "Russia Day", "Tag Russlands", "Jour de la Russie", "Día de Rusia", "俄罗斯日", "Giornata della Russia", "Den Ruska", "ロシアの日", "러시아의 날"}, "RUS"},
  {"14.06.0000#USA#R_USAFLAG#", {"День флага США", "American flag day", "Tag der amerikanischen Flagge", "Jour du drapeau américain", "Día de la Bandera estadounidense", "美国国旗日", "Giornata della bandiera americana", "Den americké vlajky", "アメリカ国旗の日", "미국 국기의 날"}, "USA"},
  {"21.06.0000#FRA#R_FRAMUS0#", {"Праздник музыки", "Music day", "Fest der Musik", "Fête de la musique", "Fiesta de la Música", "音乐节", "Festa della musica", "Svátek hudby", "音楽の日", "음악 축제의 날"}, "FRA"},
  {"22.06.0000#RU-#R_RUSORDN#", {"День памяти и скорби", "Day of remembrance and mourning", "Tag der Erinnerung und der Trauer", "Jour du souvenir et du deuil", "Día de la Memoria y el Luto", "纪念与哀悼日", "Giorno della memoria e del lutto", "Den vzpomínky a smutku", "追悼と哀悼の日", "추모와 애도의 날"}, "RUS, 22.06.1941"},
  {"27.06.0000#RUS#R_RUSFLAG#", {"День молодёжи", "Youth day", "Tag der Jugend", "Journée de la jeunesse", "Día de la Juventud", "青年节", "Giornata della gioventù", "Den mládeže", "青年の日", "청년의 날"}, "RUS"},
  {"04.07.0000#USA#R_USA4JUL#", {"День независимости США", "Independence day", "Unabhängigkeitstag", "Jour de l’Indépendance", "Día de la Independencia", "美国独立日", "Giorno dell’indipendenza", "Den nezávislosti", "独立記念日", "독립 기념일"}, "USA"},
  {"08.07.0000#RUS#R_RUSFLAG#", {"День семьи, любви и верности", "Day of family, love and fidelity", "Tag der Familie, der Liebe und der Treue", "Jour de la famille, de l’amour et de la fidélité", "Día de la Familia, el Amor y la Fidelidad", "家庭、爱情与忠诚日", "Giornata della famiglia, dell’amore e della fedeltà", "Den rodiny, lásky a věrnosti", "家族と愛と貞節の日", "가족, 사랑, 정절의 날"}, "RUS"},
  {"10.07.1709#RUS#R_RUSGEOR#", {"День победы русской армии в Полтавском сражении", "The day of the victory of the Russian army in the battle of Poltava", "Tag des Sieges des russischen Heeres in der Schlacht bei Poltawa", "Jour de la victoire de l’armée russe à la bataille de Poltava", "Día de la victoria del ejército ruso en la batalla de Poltava", "波尔塔瓦战役俄军胜利日", "Giorno della vittoria dell’esercito russo nella battaglia di Poltava", "Den vítězství ruského vojska v bitvě u Poltavy", "ポルタヴァの戦いでのロシア軍勝利の日", "폴타바 전투 러시아군 승리의 날"}, "RUS"},
  {"14.07.0000#FRA#R_FRAFLAG#", {"День взятия Бастилии", "Bastille Day", "Tag des Sturms auf die Bastille", "Fête nationale, le 14 Juillet", "Día de la Toma de la Bastilla", "巴士底日", "Presa della Bastiglia", "Den dobytí Bastily", "フランス革命記念日", "바스티유의 날"}, "FRA"},
  {"18.07.0000#USA#R_USAFLAG#", {"Национальный день хот-дога", "National hot dog day", "Nationaler Hotdog-Tag", "Journée nationale du hot-dog", "Día Nacional del Perrito Caliente", "全国热狗日", "Giornata nazionale dell’hot dog", "Národní den hotdogu", "ホットドッグの日", "핫도그의 날"}, "USA"},
  {"28.07.0988#RUS#R_RUSFLAG#", {"День Крещения Руси", "The day of the baptism of RUS`", "Tag der Taufe der Rus", "Jour du baptême de la Rus’", "Día del Bautismo de la Rus", "罗斯受洗日", "Giorno del battesimo della Rus’", "Den pokřtění Rusi", "ルーシの洗礼の日", "루스 세례의 날"}, "RUS"},
  {"16.08.0000#USA#R_USASING#", {"День памяти знаменитого певца", "Memorial day of a famous singer", "Gedenktag eines berühmten Sängers", "Jour du souvenir d’un chanteur célèbre", "Día en memoria de un cantante famoso", "著名歌手纪念日", "Giorno in memoria di un cantante famoso", "Den památky slavného zpěváka", "有名な歌手の命日", "유명 가수 추모일"}, "USA"},
  {"22.08.0000#RUS#R_RUSFLAG#", {"День Государственного флага России", "The day of the national flag of Russia", "Tag der Staatsflagge Russlands", "Jour du drapeau national de la Russie", "Día de la Bandera Nacional de Rusia", "俄罗斯国旗日", "Giornata della bandiera nazionale russa", "Den státní vlajky Ruska", "ロシア国旗の日", "러시아 국기의 날"}, "RUS"},
  {"23.08.1943#RUS#R_RUSORDN#", {"День победы советских войск в Курской битве", "The day of the victory of Soviet forces in the battle of Kursk", "Tag des Sieges der sowjetischen Truppen in der Schlacht bei Kursk", "Jour de la victoire des forces soviétiques à la bataille de Koursk", "Día de la victoria de las fuerzas soviéticas en la batalla de Kursk", "库尔斯克会战苏军胜利日", "Giorno della vittoria delle forze sovietiche nella battaglia di Kursk", "Den vítězství sovětských vojsk v bitvě u Kurska", "クルスクの戦いでのソ連軍勝利の日", "쿠르스크 전투 소련군 승리의 날"}, "RUS"},
  {"01.09.0000#RUS#R_RUSZNAN#", {"День знаний", "The day of knowledge", "Tag des Wissens", "Journée du savoir", "Día del Conocimiento", "知识日", "Giornata della conoscenza", "Den vědění", "知識の日", "지식의 날"}, "RUS"},
  {"02.09.0000#ALL#R_WAR0000#", {"День окончания Второй мировой войны", "Day of the end of World War II", "Tag des Endes des Zweiten Weltkriegs", "Jour de la fin de la Seconde Guerre mondiale", "Día del fin de la Segunda Guerra Mundial", "第二次世界大战结束纪念日", "Giorno della fine della seconda guerra mondiale", "Den konce druhé světové války", "第二次世界大戦終結の日", "제2차 세계대전 종전일"}, "RUS,USA"},
  {"08.09.1812#RUS#R_RUSGEOR#", {"День Бородинского сражения", "Borodino day", "Tag der Schlacht von Borodino", "Jour de la bataille de la Moskova", "Día de la batalla de Borodinó", "博罗季诺战役纪念日", "Giorno della battaglia di Borodino", "Den bitvy u Borodina", "ボロジノの戦いの日", "보로디노 전투의 날"}, "RUS"},
  {"13.09.0000#ALL#R_ALLPROG#", {"День программиста", "Programmer`s day", "Tag des Programmierers", "Journée du programmeur", "Día del Programador", "程序员节", "Giornata del programmatore", "Den programátorů", "プログラマーの日", "프로그래머의 날"}, "the 256th day of the year"},
  {"21.09.1380#RUS#R_RUSGEOR#", {"День победы русских полков в Куликовской битве", "The day of the victory of Russian regiments in the battle of Kulikovo", "Tag des Sieges der russischen Regimenter in der Schlacht auf dem Kulikowo-Feld", "Jour de la victoire des régiments russes à la bataille de Koulikovo", "Día de la victoria de los regimientos rusos en la batalla de Kulikovo", "库利科沃战役俄军胜利日", "Giorno della vittoria dei reggimenti russi nella battaglia di Kulikovo", "Den vítězství ruských pluků v bitvě na Kulikově poli", "クリコヴォの戦いでのロシア軍勝利の日", "쿨리코보 전투 러시아 연대 승리의 날"}, "RUS"},
  {"01.10.0000#RUS#R_OLD0000#", {"День пожилых людей", "Day of older persons", "Tag der älteren Menschen", "Journée des personnes âgées", "Día de las Personas Mayores", "老年人日", "Giornata degli anziani", "Den seniorů", "高齢者の日", "노인의 날"}, "RUS"},
  {"03.10.0000#DEU#R_DEUFLAG#", {"День германского единства", "Day of German unity", "Tag der Deutschen Einheit", "Jour de l’unité allemande", "Día de la Unidad Alemana", "德国统一日", "Giorno dell’unità tedesca", "Den německé jednoty", "ドイツ統一の日", "독일 통일의 날"}, "DEU"},
  {"05.10.0000#RUS#R_TEACHER#", {"День учителя", "Teacher`s day", "Tag des Lehrers", "Journée des enseignants", "Día del Maestro", "教师节", "Giornata degli insegnanti", "Den učitelů", "教師の日", "교사의 날"}, "RUS"},
  {"12.10.0000#ISP#R_ISPFLAG#", {"Национальный праздник Испании", "National day of Spain", "Nationalfeiertag Spaniens", "Fête nationale de l’Espagne", "Fiesta Nacional de España", "西班牙国庆日", "Festa nazionale della Spagna", "Státní svátek Španělska", "スペインの建国記念日", "스페인 국경일"}, "ISP"},
  {"21.10.0000#ENG#R_ENGFLAG#", {"День яблока", "Apple day", "Apfeltag", "Journée de la pomme", "Día de la Manzana", "苹果日", "Giornata della mela", "Den jablek", "リンゴの日", "사과의 날"}, "ENG"},
  {"31.10.0000#ALL#R_HALLO00#", {"Хэллоуин", "Halloween", "Halloween", "Halloween", "Halloween", "万圣夜", "Halloween", "Halloween", "ハロウィン", "핼러윈"}, "USA,ENG"},
  {"05.11.0000#ENG#R_ENGFLAG#", {"Ночь костров", "Bonfire Night", "Nacht der Freudenfeuer", "Nuit des feux de joie", "Noche de las hogueras", "篝火之夜", "Notte dei falò", "Noc ohňů", "焚き火の夜", "모닥불의 밤"}, "ENG, 5 November 1605"},
  {"11.11.0000#ALL#R_WAR0000#", {"Окончание Первой мировой войны", "The end of the first world war", "Ende des Ersten Weltkriegs", "Fin de la Première Guerre mondiale", "Fin de la Primera Guerra Mundial", "第一次世界大战停战日", "Fine della prima guerra mondiale", "Konec první světové války", "第一次世界大戦終結の日", "제1차 세계대전 종전일"}, "FRA,USA,ENG, 11.11.1918"},
  {"****4.5.11#USA#R_USABLAG#", {"День благодарения", "Thanksgiving", "Thanksgiving", "Action de grâce", "Día de Acción de Gracias", "感恩节", "Giorno del Ringraziamento", "Den díkůvzdání", "感謝祭", "추수감사절"}, "USA, fourth Thursday of November"},
  {"05.12.1941#RUS#R_RUSORDN#", {"День начала контрнаступления советских войск под Москвой", "The first day of the Soviet troops counterattack near Moscow", "Tag des Beginns der sowjetischen Gegenoffensive vor Moskau", "Premier jour de la contre-offensive soviétique devant Moscou", "Primer día de la contraofensiva soviética cerca de Moscú", "莫斯科城下苏军反攻开始日", "Primo giorno della controffensiva sovietica vicino a Mosca", "První den sovětského protiútoku u Moskvy", "モスクワ近郊でのソ連軍反攻開始の日", "모스크바 근교 소련군 반격 개시일"}, "RUS"},
  {"06.12.0000#ISP#R_ISPFLAG#", {"День Конституции Испании", "Constitution Day in Spain", "Tag der Verfassung Spaniens", "Jour de la Constitution espagnole", "Día de la Constitución Española", "西班牙宪法日", "Giorno della Costituzione spagnola", "Den španělské ústavy", "スペイン憲法記念日", "스페인 제헌절"}, "ISP"},
  {"12.12.0000#RUS#R_RUSFLAG#", {"День Конституции России", "Constitution Day Of Russia", "Tag der Verfassung Russlands", "Jour de la Constitution de la Russie", "Día de la Constitución de Rusia", "俄罗斯宪法日", "Giorno della Costituzione della Russia", "Den ruské ústavy", "ロシア憲法記念日", "러시아 헌법의 날"}, "RUS"},
  {"22.12.0000#RUS#R_RUSFLAG#", {"День энергетика", "The day of power branch workers", "Tag der Energiewirtschaft", "Journée des travailleurs de l’énergie", "Día de los Trabajadores de la Energía", "电力工作者日", "Giornata dei lavoratori dell’energia", "Den energetiků", "エネルギー産業の日", "에너지 산업 종사자의 날"}, "RUS"},
  {"27.12.0000#RUS#R_RUSFLAG#", {"День спасателя России", "The rescuer day Russia", "Tag der Retter Russlands", "Journée des sauveteurs de Russie", "Día del Rescatador de Rusia", "俄罗斯救援人员日", "Giornata del soccorritore russo", "Den záchranářů Ruska", "ロシア救助隊員の日", "러시아 구조대원의 날"}, "RUS"},
  // --- Orthodox feasts: Easter and the feasts counted from it, then the fixed feasts ---
  {"pasha.p000#PRA#R_PASHA00#", {"Пасха", "Easter", "Ostern", "Pâques", "Pascua", "复活节", "Pasqua", "Velikonoce", "復活祭", "부활절"}, "Orthodox Easter"},
  {"pasha.p-07#PRA#R_PRAKRES#", {"Вход Господень в Иерусалим", "The entry into Jerusalem", "Einzug des Herrn in Jerusalem", "Entrée du Seigneur à Jérusalem", "Entrada del Señor en Jerusalén", "主进圣城节", "Ingresso del Signore a Gerusalemme", "Vjezd Páně do Jeruzaléma", "主のエルサレム入城", "주님의 예루살렘 입성"}, "a week before Easter"},
  {"pasha.p+39#PRA#R_PRAKRES#", {"Вознесение Господне", "Ascension Of Our Lord", "Christi Himmelfahrt", "Ascension du Seigneur", "Ascensión del Señor", "耶稣升天节", "Ascensione del Signore", "Nanebevstoupení Páně", "主の昇天祭", "주님 승천 대축일"}, "the fortieth day of Easter"},
  {"pasha.p+49#PRA#R_PRAKRES#", {"День Святой Троицы", "Trinity Sunday", "Dreifaltigkeitsfest", "Fête de la Sainte Trinité", "Domingo de la Santísima Trinidad", "圣三一主日", "Festa della Santissima Trinità", "Svátek Nejsvětější Trojice", "聖三者の祭日", "성삼위일체 대축일"}, "the fiftieth day of Easter"},
  {"07.01.0000#PRA#R_ROGDEST#", {"Рождество Христово", "Christmas", "Weihnachten", "Noël", "Navidad", "圣诞节", "Natale", "Vánoce", "主の降誕祭", "성탄절"}, "RUS"},
  {"14.01.0000#PRA#R_PRAKRES#", {"Обрезание Господне", "Circumcision Of The Lord", "Beschneidung des Herrn", "Circoncision du Seigneur", "Circuncisión del Señor", "主受割礼节", "Circoncisione del Signore", "Obřezání Páně", "主の割礼祭", "주님 할례 축일"}, "RUS"},
  {"19.01.0000#PRA#R_PRAKRES#", {"Крещение Господне", "Epiphany", "Taufe des Herrn", "Théophanie", "Epifanía del Señor", "主领洗节", "Epifania del Signore", "Křest Páně", "神現祭", "주님 세례 축일"}, "RUS"},
  {"15.02.0000#PRA#R_PRAKRES#", {"Сретение Господне", "Candlemas", "Darstellung des Herrn", "Chandeleur", "Candelaria", "主进堂节", "Candelora", "Hromnice", "主の迎接祭", "주님 봉헌 축일"}, "RUS"},
  {"07.04.0000#PRA#R_PRAKRES#", {"Благовещение Пресвятой Богородицы", "Annunciation to the Most Holy Theotokos", "Verkündigung an die allheilige Gottesgebärerin", "Annonciation à la Très Sainte Mère de Dieu", "Anunciación a la Santísima Madre de Dios", "圣母领报节", "Annunciazione alla Santissima Madre di Dio", "Zvěstování přesvaté Bohorodici", "生神女福音祭", "성모 영보 축일"}, "RUS"},
  {"07.07.0000#PRA#R_PRAKRES#", {"Рождество Иоанна Предтечи", "Nativity of John the Baptist", "Geburt Johannes des Täufers", "Nativité de saint Jean-Baptiste", "Natividad de San Juan Bautista", "施洗约翰诞辰", "Natività di San Giovanni Battista", "Narození svatého Jana Křtitele", "洗礼者ヨハネの誕生祭", "세례자 요한 탄생 축일"}, "RUS"},
  {"12.07.0000#PRA#R_PRAKRES#", {"День святых первоверховных апостолов Петра и Павла", "Day of the holy apostles Peter and Paul", "Fest der Apostel Petrus und Paulus", "Fête des saints apôtres Pierre et Paul", "Día de los santos apóstoles Pedro y Pablo", "圣伯多禄和圣保禄宗徒节", "Festa dei santi apostoli Pietro e Paolo", "Svátek svatých apoštolů Petra a Pavla", "聖使徒ペトル・パウェル祭", "성 베드로와 성 바오로 사도 축일"}, "RUS"},
  {"19.08.0000#PRA#R_PRAKRES#", {"Преображение Господне", "Transfiguration", "Verklärung des Herrn", "Transfiguration", "Transfiguración del Señor", "主显圣容节", "Trasfigurazione del Signore", "Proměnění Páně", "主の顕栄祭", "주님의 거룩한 변모 축일"}, "RUS"},
  {"28.08.0000#PRA#R_PRAKRES#", {"Успение Пресвятой Богородицы", "Dormition of the Virgin", "Entschlafung der Gottesmutter", "Dormition de la Vierge", "Dormición de la Virgen", "圣母安息节", "Dormizione della Vergine", "Zesnutí Bohorodice", "生神女就寝祭", "성모 안식 축일"}, "RUS"},
  {"11.09.0000#PRA#R_PRAKRES#", {"Усекновение главы Иоанна Предтечи", "Beheading of John the Baptist", "Enthauptung Johannes des Täufers", "Décollation de saint Jean-Baptiste", "Degollación de San Juan Bautista", "施洗约翰殉道日", "Decollazione di San Giovanni Battista", "Stětí svatého Jana Křtitele", "洗礼者ヨハネの斬首祭", "세례자 요한 참수 기념일"}, "RUS"},
  {"21.09.0000#PRA#R_PRAKRES#", {"Рождество Пресвятой Богородицы", "Nativity Of The Virgin", "Geburt der Gottesmutter", "Nativité de la Mère de Dieu", "Natividad de la Madre de Dios", "圣母诞辰节", "Natività della Madre di Dio", "Narození přesvaté Bohorodice", "生神女誕生祭", "성모 탄생 축일"}, "RUS"},
  {"27.09.0000#PRA#R_PRAKRES#", {"Воздвижение Креста Господня", "Exaltation of the Cross of the Lord", "Kreuzerhöhung", "Exaltation de la Croix du Seigneur", "Exaltación de la Cruz del Señor", "举荣圣架节", "Esaltazione della Croce del Signore", "Povýšení Kříže Páně", "十字架挙栄祭", "성 십자가 현양 축일"}, "RUS"},
  {"14.10.0000#PRA#R_PRAKRES#", {"Покров Пресвятой Богородицы", "Protection of the Most Holy Theotokos", "Schutz der allheiligen Gottesgebärerin", "Protection de la Très Sainte Mère de Dieu", "Protección de la Santísima Madre de Dios", "圣母帡幪节", "Protezione della Santissima Madre di Dio", "Ochrana přesvaté Bohorodice", "生神女庇護祭", "성모 보호 축일"}, "RUS"},
  {"04.12.0000#PRA#R_PRAKRES#", {"Введение во храм Пресвятой Богородицы", "Introduction to the temple of the Most Holy Theotokos", "Einführung der allheiligen Gottesgebärerin in den Tempel", "Entrée au Temple de la Très Sainte Mère de Dieu", "Presentación de la Santísima Madre de Dios en el Templo", "圣母进堂节", "Presentazione al Tempio della Santissima Madre di Dio", "Uvedení přesvaté Bohorodice do chrámu", "生神女進堂祭", "성모 입당 축일"}, "RUS"},
  // --- Catholic feasts: Easter, then the fixed feasts ---
  {"pasha.k000#KAT#R_PASHA00#", {"Пасха", "Easter", "Ostern", "Pâques", "Pascua", "复活节", "Pasqua", "Velikonoce", "復活祭", "부활절"}, "Western Easter"},
  {"02.02.0000#KAT#R_KATKRES#", {"Сретение Господне", "Candlemas", "Mariä Lichtmess", "Chandeleur", "Candelaria", "圣烛节", "Candelora", "Hromnice", "主の奉献", "주님 봉헌 축일"}, "FRA,ISP"},
  {"25.03.0000#KAT#R_KATKRES#", {"Благовещение Пресвятой Богородицы", "Annunciation to the Most Holy Theotokos", "Verkündigung des Herrn", "Annonciation", "Anunciación del Señor", "天主报喜节", "Annunciazione del Signore", "Zvěstování Páně", "神のお告げ", "주님 탄생 예고 대축일"}, "FRA,ISP"},
  {"06.08.0000#KAT#R_KATKRES#", {"Преображение Господне", "Transfiguration", "Verklärung des Herrn", "Transfiguration", "Transfiguración del Señor", "主显圣容节", "Trasfigurazione del Signore", "Proměnění Páně", "主の変容", "주님의 거룩한 변모 축일"}, "FRA,ISP"},
  {"08.09.0000#KAT#R_KATKRES#", {"Рождество Пресвятой Девы Марии", "Nativity of the Mother of God", "Mariä Geburt", "Nativité de la Vierge Marie", "Natividad de la Virgen María", "圣母诞辰", "Natività della Beata Vergine Maria", "Narození Panny Marie", "聖マリアの誕生", "복되신 동정 마리아 탄생 축일"}, "FRA,ISP"},
  {"01.11.0000#KAT#R_KATKRES#", {"День всех святых", "All Saints` day", "Allerheiligen", "Toussaint", "Día de Todos los Santos", "诸圣节", "Ognissanti", "Slavnost Všech svatých", "諸聖人の日", "모든 성인 대축일"}, "FRA,ISP,DEU"},
  {"24.12.0000#KAT#R_ROGDEST#", {"Сочельник", "Christmas Eve", "Heiligabend", "Veille de Noël", "Nochebuena", "平安夜", "Vigilia di Natale", "Štědrý den", "クリスマス・イブ", "크리스마스 이브"}, "USA,FRA,ISP,DEU,ENG"},
  {"25.12.0000#KAT#R_ROGDEST#", {"Рождество Христово", "Christmas", "Weihnachten", "Noël", "Navidad", "圣诞节", "Natale", "Vánoce", "クリスマス", "성탄절"}, "USA,FRA,ISP,DEU,ENG"},
};
// clang-format on

std::vector<std::string> buildRows() {
  // Turns kRows into the joined text rows. CalendarEntry calls it once, when its static table is
  // first built, so the work is not repeated on later lookups.
  std::vector<std::string> rows;
  // One string per table row, 82 in all. Reserving space up front lets the loop push every row
  // without the vector growing along the way.
  rows.reserve(kCalendarRows);
  // Walks the rows in declaration order, so the joined row at index k always comes from kRows[k].
  // This keeps the table's order, which decides the order in which the pictures of one day turn.
  // For example, on 21.09 the civil Kulikovo row comes before the Orthodox feast of that day, and
  // on 02.02 the Stalingrad row comes before the Catholic Candlemas.
  for (const Row& r : kRows) {
    // The head is copied first and already ends with '#', so the first text (the Russian one)
    // starts at character 26 of the joined row.
    std::string s = r.head;
    // The ten texts are appended in array order, each followed by '#'. For the New Year row the
    // result is "01.01.0000#ALL#R_NEWYEAR#Новый год#New Year#…#새해#RUS,USA,FRA,ISP", with thirteen
    // '#' in all: three from the head and ten from the texts.
    for (const char* t : r.texts) {
      s += t;
      // Every text gets a terminator, the tenth one included, so the note always begins after the
      // thirteenth '#'. An empty text would still hold its place as "##", which keeps the later
      // languages in their slots.
      s += '#';
    }
    // The note is the last field and runs to the end of the string, since nothing is appended
    // after it.
    s += r.note;
    // The finished row is moved into the vector instead of copied. The local string is not used
    // again after this point.
    rows.push_back(std::move(s));
  }
  // Returns 82 strings, where index k holds table row k + 1.
  return rows;
}

}  // namespace

// Row numbers are 1-based, which is the numbering the rest of the calendar code uses when it walks
// the table. Row 1 is the New Year row and row 82 is the Catholic Christmas row.
std::string_view CalendarEntry(int i) {
  // Built on the first call and kept until the program ends. C++ makes the initialization of a
  // function-local static happen only once, even when several threads make their first calls at
  // the same time. Because the strings are never changed or freed, the string_views returned below
  // stay valid for the whole run.
  static const std::vector<std::string> rows = buildRows();
  // Any number outside 1..82, such as 0, 83 or a negative value, gives an empty view instead of
  // reading past the vector. This lets callers loop without checking the bounds themselves.
  if (i < 1 || i > kCalendarRows) return {};
  // After the check above, i - 1 lies in 0..81, so the cast to an unsigned index cannot wrap. For
  // example, i = 5 returns rows[4], the "****3.2.01" weekday row, in its unresolved form.
  return rows[static_cast<std::size_t>(i - 1)];
}

}  // namespace vantorn::calendar
