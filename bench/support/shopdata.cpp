/*
 * Generates a SQLite database holding a year's trading for a shop, once for each size and seed,
 * and caches it in a folder so that benchmarks can open the same data again and again.
 * GenerateShop names the file after the size and the generator version. It then either reuses an
 * existing file or, under a lock, creates the program's delivered database under a private name,
 * upgrades it, fills it with Generator and hard-links it into place. Generator writes master data,
 * goods and members, then the day-by-day ledger while keeping running books in memory, and finally
 * the balances those books hold. ShopCopy gives a caller a private, writable copy.
 */
#include "shopdata.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "bare.h"
#include "data/f_dm.h"
#include "data/upgrade.h"
#include "platform/errors.h"
#include "platform/format.h"
#include "rules/delivered.h"
#include "rules/pinyin.h"
#include "rules/stockmodel.h"

namespace shopdata {
namespace {

// Raised whenever what is generated changes, so that a file of an older generator is never taken for a new
// one.
constexpr int kGeneratorVersion = 2;

// splitmix64: the same rows on every machine, whatever the standard library's distributions do.
class Rng {
public:
    explicit Rng(quint64 seed) : m_s(seed) {}
    // Each call advances the state by a fixed odd step and mixes it, so the sequence depends on
    // the seed alone.
    quint64 next() {
        quint64 z = (m_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits scaled by 2^-53 give a double in [0, 1), evenly spaced.
    double uniform() { return double(next() >> 11) * 0x1.0p-53; }
    // range(1, 6) takes next() % 6 and adds 1; hi must not be below lo.
    int range(int lo, int hi) { return lo + int(next() % quint64(hi - lo + 1)); } // both included
    bool chance(double p) { return uniform() < p; }
    // N comes from the array's type, so lengthening an array changes the result of every later
    // draw from the same Rng.
    template <typename T, size_t N> const T& pick(const T (&items)[N]) { return items[next() % N]; }

private:
    quint64 m_s;
};

// One top-level goods class and what its goods are made from: names, units and specs to draw from,
// plus the price range the goods costs are spread over.
struct TopClass {
    const char* name;
    const char* subs[8];
    const char* units[4];
    const char* specs[6];
    const char* maker; // what follows the brand in the maker's name
    // Bounds of the usual purchase price; Generator::goods spreads costs geometrically between
    // them.
    double costLow, costHigh;
    bool byWeight; // sold in fractions of a unit
    bool coloured;
};

// The order and content of these entries feed the draws, so any change alters every goods row of a
// seeded shop and calls for a new kGeneratorVersion.
const TopClass kClasses[] = {
    {"饮料",
     {"碳酸饮料", "果汁", "茶饮料", "矿泉水", "功能饮料", "乳饮料", "咖啡", "植物蛋白饮料"},
     {"瓶", "听", "箱", "盒"},
     {"500ml", "330ml", "1.5L", "250ml", "2L", "600ml"},
     "饮品有限公司",
     1.2,
     60,
     false,
     false},
    {"休闲食品",
     {"饼干", "糖果", "巧克力", "膨化食品", "坚果炒货", "肉干", "果脯蜜饯", "糕点"},
     {"包", "袋", "盒", "罐"},
     {"100g", "250g", "50g", "500g", "180g", "1kg"},
     "食品有限公司",
     1.5,
     80,
     false,
     false},
    {"粮油",
     {"大米", "面粉", "食用油", "杂粮", "挂面", "方便面", "速冻水饺", "罐头"},
     {"袋", "桶", "包", "碗"},
     {"5kg", "10kg", "2.5L", "5L", "1kg", "500g"},
     "粮油有限公司",
     2,
     150,
     false,
     false},
    {"调味品",
     {"酱油", "食醋", "食盐", "鸡精", "调味酱", "火锅底料", "香辛料", "料酒"},
     {"瓶", "袋", "包", "盒"},
     {"500ml", "1L", "400g", "200g", "150g", "800ml"},
     "调味品厂",
     1,
     40,
     false,
     false},
    {"酒水",
     {"白酒", "啤酒", "葡萄酒", "黄酒", "果酒", "洋酒", "预调酒", "米酒"},
     {"瓶", "箱", "坛", "支"},
     {"500ml", "330ml", "750ml", "2.5L", "475ml", "1L"},
     "酒业有限公司",
     3,
     800,
     false,
     false},
    {"日用百货",
     {"纸巾", "洗衣液", "牙膏", "洗发水", "沐浴露", "毛巾", "垃圾袋", "衣架"},
     {"提", "卷", "条", "只"},
     {"10卷", "2kg", "120g", "400ml", "750ml", "30只装"},
     "日化有限公司",
     2,
     90,
     false,
     true},
    {"个人护理",
     {"面霜", "洗面奶", "剃须刀", "卫生巾", "护手霜", "防晒霜", "口罩", "湿巾"},
     {"支", "片", "盒", "套"},
     {"50g", "100ml", "10片", "80抽", "30ml", "3只装"},
     "化妆品有限公司",
     3,
     200,
     false,
     false},
    {"家居用品",
     {"锅具", "餐具", "保鲜盒", "拖把", "收纳箱", "水杯", "雨伞", "拖鞋"},
     {"个", "把", "双", "件"},
     {"大号", "中号", "小号", "4件套", "28cm", "500ml"},
     "家居用品厂",
     5,
     300,
     false,
     true},
    {"文体用品",
     {"笔记本", "中性笔", "文件夹", "胶带", "电池", "篮球", "跳绳", "彩笔"},
     {"本", "根", "节", "副"},
     {"A5", "0.5mm", "A4", "12色", "5号", "7号"},
     "文具有限公司",
     0.5,
     120,
     false,
     true},
    {"母婴用品",
     {"奶粉", "纸尿裤", "奶瓶", "婴儿湿巾", "辅食", "儿童玩具", "爽身粉", "围兜"},
     {"罐", "包", "片", "份"},
     {"900g", "L码", "240ml", "80片", "400g", "M码"},
     "母婴用品有限公司",
     5,
     400,
     false,
     false},
    {"生鲜",
     {"水果", "蔬菜", "鸡蛋", "猪肉", "牛肉", "冻品", "豆制品", "海鲜"},
     {"斤", "公斤", "份", "枚"},
     {"散装", "约500g", "精品", "盒装", "散称", "冷冻"},
     "农产品合作社",
     1,
     90,
     true,
     false},
    {"家用电器",
     {"电饭煲", "电水壶", "吹风机", "插线板", "灯泡", "电风扇", "电熨斗", "榨汁机"},
     {"台", "套", "组", "架"},
     {"3L", "1.7L", "1800W", "3米", "9W", "40cm"},
     "电器有限公司",
     8,
     600,
     false,
     true},
};
// Twelve classes; goods pick their class uniformly among them.
constexpr int kTopClasses = int(std::size(kClasses));

// The three empty entries give about three names in forty-three no descriptor at all.
const char* const kDescriptors[] = {
    "原味", "香辣",   "草莓味", "低糖", "精选", "特级",   "家庭装", "经典", "无糖", "清香",   "加厚",
    "迷你", "柠檬味", "蜂蜜",   "黑糖", "红枣", "野生",   "有机",   "纯净", "鲜榨", "浓香",   "五香",
    "麻辣", "椰香",   "抹茶",   "芒果", "蓝莓", "奶香",   "全麦",   "高钙", "儿童", "升级版", "超值装",
    "清爽", "滋润",   "薄荷",   "玫瑰", "竹炭", "多功能", "便携",   "",     "",     ""};
// A brand is two of these 54 characters, so 2916 brands are possible.
const char* const kBrandChars[] = {"华", "丰", "金", "龙", "福", "瑞", "佳", "美", "天", "润", "鑫",
                                   "源", "康", "宝", "乐", "百", "顺", "达", "盛", "和", "泰", "兴",
                                   "永", "恒", "新", "光", "明", "宏", "宇", "海", "川", "田", "园",
                                   "春", "秋", "绿", "野", "青", "山", "白", "云", "红", "星", "东",
                                   "方", "南", "北", "中", "正", "大", "成", "味", "家", "好"};
const char* const kCities[] = {"广州", "深圳", "佛山", "东莞", "长沙", "武汉", "杭州", "义乌", "郑州",
                               "成都", "泉州", "温州", "济南", "南昌", "合肥", "福州", "南宁", "昆明"};
const char* const kSupplierKinds[] = {"商贸有限公司",   "食品批发部", "贸易公司",   "日化经营部",
                                      "副食品批发中心", "酒业经销部", "百货批发行", "供应链有限公司"};
const char* const kCustomerKinds[] = {"超市",   "便利店", "百货商店", "小卖部",
                                      "食杂店", "连锁店", "酒店",     "食堂"};
const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙",
                                 "马", "朱", "胡", "郭", "何", "林", "高", "罗", "郑", "梁", "谢", "宋",
                                 "唐", "许", "韩", "冯", "邓", "曹", "彭", "曾", "肖", "田", "董", "袁",
                                 "潘", "于", "蒋", "蔡", "余", "杜", "叶", "程", "苏", "魏", "吕", "丁",
                                 "任", "沈", "姚", "卢", "姜", "崔", "钟", "谭"};
const char* const kGiven[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰",
                              "娟", "涛", "明", "超", "秀", "霞", "平", "刚", "桂", "英", "华", "玉", "兰",
                              "萍", "红", "建", "文", "斌", "辉", "宇", "浩", "鹏", "飞", "林", "峰", "波",
                              "鑫", "晨", "欣", "怡", "佳", "琪", "涵", "思", "雨", "轩", "博", "宁", "婷"};
const char* const kStreets[] = {"人民路", "解放路", "中山路", "建设路", "和平街", "新华路",
                                "胜利路", "文化路", "朝阳街", "东风路", "光明路", "青年路"};
const char* const kColours[] = {"红色", "蓝色", "白色", "黑色", "灰色", "粉色", "绿色", "黄色"};
// The first entry is the main store, where every goods is carried in. A shop uses the first
// Size::warehouses names, so describe rejects more than eight.
const char* const kWarehouses[] = {"总仓",     "一号门店", "二号门店", "三号门店",
                                   "东区仓库", "四号门店", "五号门店", "西区仓库"};
const char* const kDepartments[] = {"管理部", "采购部", "仓储部", "收银部", "销售部"};

// A member level. discount is a percentage of retail, with 100 meaning none, and it applies only
// when discounted is set; points is written as the level's djjf.
struct Level {
    const char* name;
    double discount;
    bool discounted;
    double points;
};
// A member's level indexes this table; the first level gives no discount.
const Level kLevels[] = {{"普通会员", 100, false, 0},
                         {"银卡会员", 98, true, 1000},
                         {"金卡会员", 95, true, 5000},
                         {"钻石会员", 90, true, 20000}};

// Twelve staff get user ids 2 to 13, because id 1 is the administrator already present. The
// functions below draw ids from the ranges masterData assigns to each job: buyers 2–3, store
// keepers 4–6, cashiers 7–10 and salespeople 11–13.
constexpr int kStaff = 12;
// Staff by their work: who buys, keeps the stores, sits at the tills and sells on the floor.
int buyer(Rng& r) {
    return 2 + r.range(0, 1);
}
int storeKeeper(Rng& r) {
    return 4 + r.range(0, 2);
}
int cashier(Rng& r) {
    return 7 + r.range(0, 3);
}
int salesperson(Rng& r) {
    return 11 + r.range(0, 2);
}

// The tables hold UTF-8 literals; this turns one into a QString.
QString text(const char* s) {
    return QString::fromUtf8(s);
}

QString personName(Rng& r) {
    // Names repeat often, so uniqueNames numbers them where a name must be unique.
    QString name = text(r.pick(kSurnames)) + text(r.pick(kGiven));
    if (r.chance(0.6)) name += text(r.pick(kGiven));
    return name;
}

// Formats as "yyyy-MM-dd hh:mm:ss", zero-padded: 30600 seconds gives 08:30:00.
QString dateTime(const QDate& d, int secondOfDay) {
    return QStringLiteral("%1 %2:%3:%4")
        .arg(d.toString(QStringLiteral("yyyy-MM-dd")))
        .arg(secondOfDay / 3600, 2, 10, QLatin1Char('0'))
        .arg(secondOfDay / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(secondOfDay % 60, 2, 10, QLatin1Char('0'));
}

// Appends the EAN-13 check digit. Digits at even positions weigh 1 and those at odd positions
// weigh 3, and the check digit brings the weighted sum up to a multiple of ten. A sum of 87 gives
// (10 - 7) % 10 = 3, and the outer % 10 turns a 10 into 0 when the sum already ends in 0. twelve
// must hold twelve ASCII digits.
QString ean13(const QString& twelve) {
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelve[i].unicode() - '0') * (i % 2 ? 3 : 1);
    return twelve + QChar('0' + (10 - sum % 10) % 10);
}

// Unique names from a maker of candidates: a repeat gets the next number.
QStringList uniqueNames(int count, const std::function<QString()>& make) {
    QStringList names;
    QSet<QString> seen;
    while (names.size() < count) {
        QString name = make();
        // On a clash a fresh candidate is drawn and numbered 2, 3 and so on until it is unused.
        // Each retry calls make again, so the number of draws consumed depends on how many clashes
        // occur.
        for (int k = 2; seen.contains(name); ++k)
            name = make() + QString::number(k);
        seen.insert(name);
        names << name;
    }
    return names;
}

// Goods by popularity: u in [0, 1) gives the goods of that rank, the most popular first, with ranks spread
// over the catalogue in a scattered order. A few hundred goods make up most of what moves.
int goodsOfRank(int goods, double u) {
    // spread starts at a prime and is raised until it shares no factor with goods. That makes rank
    // * spread mod goods a bijection on 0..goods-1, so each rank lands on its own goods.
    qint64 spread = 104729;
    while (std::gcd(spread, qint64(goods)) != 1)
        ++spread;
    // Cubing u crowds the ranks toward 0: u = 0.5 gives rank goods/8, so half of the picks fall in
    // the top eighth. The min keeps u close to 1 inside the range.
    const int rank = std::min(int(goods * u * u * u), goods - 1);
    // With 1000 goods, spread stays 104729, which is coprime with 1000, so rank 1 becomes goods 1
    // + 104729 % 1000 = 730.
    return 1 + int(qint64(rank) * spread % goods);
}

// Checks the size and fixes everything about a shop that needs no database: its year, warehouse
// names and the supplier, customer and staff names. It uses its own Rng, seeded apart from the
// Generator's, so these names come out the same whether or not this run builds the file.
Shop describe(const Size& size) {
    if (size.goods < 1 || size.members < 1 || size.lines < 1 || size.warehouses < 1 ||
        size.warehouses > int(std::size(kWarehouses)) || size.photoPercent < 0 || size.photoPercent > 100)
        throw AppError(QStringLiteral("无效的数据规模"));
    Shop shop;
    shop.size = size;
    shop.firstDay = QDate(2024, 1, 1);
    shop.lastDay = QDate(2024, 12, 31);
    for (int w = 0; w < size.warehouses; ++w)
        shop.warehouses << text(kWarehouses[w]);
    Rng r(size.seed ^ 0x5EED);
    const auto brand = [&r] { return text(r.pick(kBrandChars)) + text(r.pick(kBrandChars)); };
    // 120 suppliers, then 80 customers, then the staff are drawn in this order; changing a count
    // shifts every later name.
    shop.suppliers =
        uniqueNames(120, [&] { return text(r.pick(kCities)) + brand() + text(r.pick(kSupplierKinds)); });
    shop.customers = uniqueNames(80, [&] { return brand() + text(r.pick(kCustomerKinds)); });
    shop.staff = uniqueNames(kStaff, [&] { return personName(r); });
    return shop;
}

QString fileName(const Size& s) {
    // The version, the counts, the photo share and the seed make up the name, so a cached file is
    // reused only for the same settings.
    return QStringLiteral("shop-v%1-g%2-m%3-l%4-w%5-p%6-s%7.db")
        .arg(kGeneratorVersion)
        .arg(s.goods)
        .arg(s.members)
        .arg(s.lines)
        .arg(s.warehouses)
        .arg(s.photoPercent)
        .arg(s.seed);
}

// The process that made a file of a run: "<file>.<pid>-<n>.building<side>" and "copy-<pid>-<n>"; 0 when the
// name carries none.
qint64 ownerOf(const QString& name) {
    // "copy-123-456" gives 123. "shop-….db.123-456.building-journal" is cut before ".building",
    // its last dot-separated piece "123-456" is taken, and that gives 123.
    const QString pidText = name.startsWith(QLatin1String("copy-"))
                                ? name.section(QLatin1Char('-'), 1, 1)
                                : name.left(name.indexOf(QLatin1String(".building")))
                                      .section(QLatin1Char('.'), -1)
                                      .section(QLatin1Char('-'), 0, 0);
    bool ok = false;
    const qint64 pid = pidText.toLongLong(&ok);
    // Anything that does not parse to a positive number gives 0, which alive counts as dead.
    return ok && pid > 0 ? pid : 0;
}

bool alive(qint64 pid) {
    // Signal 0 only tests for the process. Any failure other than ESRCH, for instance EPERM for
    // another user's process, still counts as alive.
    return pid > 0 && !(::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
}

// Files of runs that died: their process no longer exists.
void removeLeftovers(const QString& folder) {
    QDir dir(folder);
    // Matches build files together with their journal and WAL side files, as well as copy
    // directories. Entries whose process is alive, this process included, are left alone.
    for (const QString& name : dir.entryList({QStringLiteral("*.building*"), QStringLiteral("copy-*")},
                                             QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (alive(ownerOf(name))) continue;
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isDir())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

// Another living run builds the file at path.
bool anotherBuilds(const QString& path) {
    const QFileInfo file(path);
    // Only the main build file of this path counts, not its side files, and builds by this process
    // are ignored.
    const QStringList building = file.dir().entryList({file.fileName() + QStringLiteral(".*.building")},
                                                      QDir::Files);
    return std::any_of(building.begin(), building.end(),
                       [](const QString& name) { return ::getpid() != ownerOf(name) && alive(ownerOf(name)); });
}

// Held while a run builds a shop, so that a run that comes later waits for the file instead of building it
// a second time. The system lets go of it when the process ends, however it ends.
class BuildLock {
public:
    // Opens or creates the lock file and tries an exclusive flock without blocking. If another
    // process holds it, the constructor prints once and blocks, and it retries only when a signal
    // interrupts the wait.
    explicit BuildLock(const QString& path) {
        // O_CLOEXEC keeps child processes from inheriting the descriptor, and with it the lock.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0) return; // no lock: at worst two runs build, and the first to finish wins
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return;
        std::fprintf(stderr, "Waiting for another run that generates %s\n", QFile::encodeName(path).constData());
        // Any error other than EINTR ends the wait without the lock, the same case as a failed
        // open.
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~BuildLock() {
        if (m_fd >= 0) ::close(m_fd); // closing lets go of the lock
    }
    BuildLock(const BuildLock&) = delete;
    BuildLock& operator=(const BuildLock&) = delete;

private:
    int m_fd = -1;
};

// "<pid>-<random>", with the pid first as ownerOf expects; the random part keeps two names from
// one process apart.
QString uniqueSuffix() {
    return QStringLiteral("%1-%2").arg(::getpid()).arg(QRandomGenerator::system()->generate());
}

// The program's upgrade, on a data module of its own, so a caller's t_dm is neither needed nor touched.
void upgrade(const QString& path) {
    // Points the global t_dm at a fresh module for the upgrade. On every exit, whether normal or
    // by exception, it closes that module's tables and connection and restores the caller's
    // pointer.
    struct OwnDataModule {
        Tt_dm* saved = t_dm;
        Tt_dm own;
        OwnDataModule() { t_dm = &own; }
        ~OwnDataModule() {
            own.closeAll();
            own.con1.close();
            t_dm = saved;
        }
    } dm;
    // The upgrade says what went wrong in a message box and returns false.
    if (!UpgradeDatabase(path) || !dm.own.con1.isTable(QStringLiteral("t_rc")))
        throw AppError(QStringLiteral("数据库升级失败: ") + path);
}

// A few dozen different photos, as a webcam in a shop would take them: 160 x 120, JPEG.
std::vector<QByteArray> photos(quint32 seed) {
    // Uses its own Rng seeded from the size's seed, so the photo set depends on the seed only and
    // not on how many draws the goods have made.
    std::vector<QByteArray> out;
    Rng r(seed ^ 0xF070);
    for (int i = 0; i < 32; ++i) {
        QImage image(160, 120, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 160, 120);
        g.setColorAt(0, QColor::fromHsv(r.range(0, 359), 60, 230));
        g.setColorAt(1, QColor::fromHsv(r.range(0, 359), 120, 140));
        p.fillRect(image.rect(), g);
        for (int k = 0; k < 6; ++k) {
            p.setBrush(QColor::fromHsv(r.range(0, 359), r.range(80, 255), r.range(80, 255)));
            p.drawEllipse(r.range(0, 120), r.range(0, 80), r.range(20, 70), r.range(20, 70));
        }
        p.end();
        for (int k = 0; k < 1500; ++k) // the grain of a cheap camera
            image.setPixel(r.range(0, 159), r.range(0, 119),
                           QColor::fromHsv(r.range(0, 359), 40, r.range(60, 250)).rgb());
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // save returns false when, among other things, Qt has no JPEG writer; generation then
        // stops with an error.
        if (!image.save(&buffer, "JPEG", 75)) throw AppError(QStringLiteral("无法生成商品照片"));
        out.push_back(jpeg);
    }
    return out;
}

// Rounds to cents, halves away from zero: 3.14159 gives 3.14 and 0.125 gives 0.13.
double money2(double v) {
    return std::round(v * 100) / 100;
}

// What the generator keeps for each goods between rows: its class index and the usual prices the
// ledger draws around. It is indexed by goodsid, and slot 0 is unused.
struct GoodsFacts {
    int top = 0;
    double cost = 0;   // usual purchase price
    double retail = 0; // usual retail price
    // A per-unit amount that each sales line multiplies by its quantity.
    double jjtc = 0;
};

// Running sums of one goods's postings over the year, written to t_jxc by balances. total and
// amount cover every posting that goes through move; the other pairs are added in goodsLines, each
// for its own kinds of document.
struct Jxc {
    double total = 0, amount = 0, totalcg = 0, amountcg = 0, totalxs = 0, amountxs = 0, ml = 0, totalls = 0,
           amountls = 0, lsml = 0, totalby = 0, amountby = 0, totalyk = 0, amountyk = 0, totalyd = 0,
           amountyd = 0, totaltj = 0, amounttj = 0;
};

// Stock as the postings keep it while the year goes by.
struct Books {
    // Every vector is indexed by goodsid, with slot 0 unused. The per-warehouse vectors are flat,
    // at g * warehouses + w, so init must run before any posting.
    int warehouses = 1;
    std::vector<double> qty, value; // per goods and warehouse
    std::vector<char> kept;         // the warehouse has a row for the goods
    std::vector<double> gq, gv;     // per goods
    std::vector<Jxc> jxc;
    std::vector<int> packno, packthno;
    std::vector<double> latestBuy, lowBuy, highBuy; // -1: never bought

    void init(int goods, int w) {
        warehouses = w;
        qty.assign(size_t(goods + 1) * w, 0);
        value.assign(size_t(goods + 1) * w, 0);
        kept.assign(size_t(goods + 1) * w, 0);
        gq.assign(goods + 1, 0);
        gv.assign(goods + 1, 0);
        jxc.assign(goods + 1, {});
        packno.assign(goods + 1, 0);
        packthno.assign(goods + 1, 0);
        latestBuy.assign(goods + 1, -1);
        lowBuy.assign(goods + 1, -1);
        highBuy.assign(goods + 1, -1);
    }
    // Moving average cost over all warehouses, or the usual cost while the books hold no positive
    // stock or value: 10 units worth 25 give 2.5.
    double cost(int g, double usual) const {
        return gq[g] > 0 && gv[g] > 0 ? RoundTo6(gv[g] / gq[g]) : usual;
    }
    double onHand(int g, int w) const { return qty[size_t(g) * warehouses + w]; }
    // Stock from before the year: no running totals.
    void carryIn(int g, int w, double q, double v) {
        const size_t i = size_t(g) * warehouses + w;
        qty[i] += q;
        value[i] += v;
        kept[i] = 1;
        gq[g] += q;
        gv[g] += v;
    }
    // Posts a movement at one warehouse and counts it in the goods's running totals; a negative q
    // and v take stock out.
    void move(int g, int w, double q, double v) {
        carryIn(g, w, q, v);
        jxc[g].total += q;
        jxc[g].amount += v;
    }
    // -1 means never bought, so lowBuy takes the first price as it is, and max works for highBuy
    // because every price is above -1.
    void bought(int g, double price) {
        latestBuy[g] = price;
        lowBuy[g] = lowBuy[g] < 0 ? price : std::min(lowBuy[g], price);
        highBuy[g] = std::max(highBuy[g], price);
    }
};

enum class Kind {
    Opening,
    Purchase,
    PurchaseReturn,
    PriceAdjust,
    PurchaseOrder,
    Wholesale,
    WholesaleReturn,
    SalesOrder,
    Retail,
    RetailReturn,
    StockTake,
    StockGain,
    OtherIn,
    OtherOut,
    Transfer
};

// A document type as the ledger draws it; ywlx is the text stored in the rows' ywlx column.
struct DocType {
    Kind kind;
    const char* ywlx;
    int share;              // of the ledger's lines, in ten-thousandths
    int minLines, maxLines; // lines per document
};

// The shares add up to 10000. Retail comes first because it is the fallback for a transfer that
// cannot be completed.
const DocType kTypes[] = {
    {Kind::Retail, "零售出库", 7500, 1, 7},     {Kind::RetailReturn, "零售退回", 80, 1, 2},
    {Kind::Purchase, "购进入库", 1000, 8, 40},  {Kind::PurchaseReturn, "购进退货", 60, 1, 6},
    {Kind::PriceAdjust, "购进调价", 30, 1, 12}, {Kind::PurchaseOrder, "采购订单", 150, 8, 30},
    {Kind::Wholesale, "销售出库", 700, 4, 30},  {Kind::WholesaleReturn, "销售退回", 50, 1, 5},
    {Kind::SalesOrder, "销售订单", 100, 4, 20}, {Kind::StockTake, "盘点盈亏", 80, 20, 60},
    {Kind::StockGain, "库存报溢", 30, 1, 8},    {Kind::OtherIn, "异动入库", 40, 1, 10},
    {Kind::OtherOut, "异动出库", 40, 1, 10},    {Kind::Transfer, "异动移出", 140, 2, 16},
};
// Kept out of kTypes so it is never drawn; the ledger writes it only on the first day.
const DocType kOpening{Kind::Opening, "期初入库", 0, 0, 0};

struct Document {
    int second; // of the day it was entered
    const DocType* type;
    int lines;
};

// Writes one shop's rows through prepared statements on an open connection, drawing every value
// from one Rng in a fixed order. run's order matters: goods refers to the master tables, the
// ledger updates goods and members in memory, and balances writes what the ledger has accumulated.
// The Shop is held by reference and must outlive the generator.
class Generator {
public:
    Generator(sqlite3* db, const Shop& shop)
        : m_db(db), m_shop(shop), m_size(shop.size), m_r(shop.size.seed) {}

    void run() {
        masterData();
        goods();
        members();
        ledger();
        balances();
    }

private:
    // A member's totals, kept in memory and written back by balances; level indexes kLevels.
    struct Member {
        int level = 0;
        int visits = 0, recharges = 0;
        double points = 0, wallet = 0;
    };
    // What the tills took in one day, reset each day and written out by drawerSettlement.
    struct Drawer {
        int tickets = 0, lastTicket = 0;
        double card = 0, wallet = 0, received = 0, change = 0, rounding = 0;
    };
    // Who takes part in a document. store and target index m_shop.warehouses, company is a
    // t_company_info id, and unset optionals are written as NULL.
    struct Parties {
        int store = 0, target = 0;
        std::optional<int> company, jbrid, cxyid, member;
        int userid = 1;
    };
    // One t_bill_detail row. When ywlx is set it replaces the document's type text, which
    // transfers use for their two sides; unset optionals are written as NULL.
    struct Line {
        int goodsid = 0, store = 0;
        const char* ywlx = nullptr;
        double price = 0, total = 0, amount = 0;
        std::optional<double> cb, ml, mll, jjtc, jf, byqtotal, pdqtotal;
    };

    void masterData();
    void goods();
    void members();
    void ledger();
    void document(const QDate& day, const Document& doc, bool settled);
    Parties parties(Kind kind);
    void goodsLines(Kind kind, const Parties& p, int count, std::vector<Line>& out);
    void retailMoney(const QDate& day, const QString& czrq, int bseqid, Kind kind, const Parties& p, double y,
                     double points, bool settled, int lines);
    void partnerMoney(const QString& fsrq, const QString& czrq, int bseqid, const DocType& t,
                      const Parties& p, double y);
    void drawerSettlement(const QDate& day);
    void balances();

    int pickGoods() { return goodsOfRank(m_size.goods, m_r.uniform()); }
    // Squaring u favours low ids: u = 0.5 gives id 1 + members/4, so a quarter of the members make
    // half of the visits.
    int pickMember() {
        return 1 + std::min(int(m_size.members * std::pow(m_r.uniform(), 2.0)), m_size.members - 1);
    }
    int anyWarehouse() { return m_r.range(0, m_size.warehouses - 1); }
    // Sales take place in the stores after the main one, or in the only warehouse when there is
    // just one.
    int sellingStore() { return m_size.warehouses == 1 ? 0 : m_r.range(1, m_size.warehouses - 1); }
    // Partner ids: 1 is the walk-in customer, suppliers start at 2 and customers follow them, so
    // with 120 suppliers the first customer is 122.
    int supplierId(int i) const { return 2 + i; }
    int customerId(int i) const { return 2 + int(m_shop.suppliers.size()) + i; }
    QString partnerName(int id) const {
        if (id == 1) return QStringLiteral("散客");
        return id < customerId(0) ? m_shop.suppliers[id - 2] : m_shop.customers[id - customerId(0)];
    }
    // Goods sold by weight get a value in cents from 0.3 × lowWhole up to highWhole, so
    // quantity(g, 20, 120) gives 6.00 to 120.00. Other goods get a whole number from lowWhole to
    // highWhole inclusive.
    double quantity(int g, double lowWhole, double highWhole) {
        if (kClasses[m_goods[g].top].byWeight)
            return money2(lowWhole * 0.3 + (highWhole - lowWhole * 0.3) * m_r.uniform());
        return double(m_r.range(int(lowWhole), int(highWhole)));
    }

    sqlite3* m_db;
    const Shop& m_shop;
    const Size m_size;
    Rng m_r;
    std::vector<GoodsFacts> m_goods;
    Books m_books;
    std::vector<Member> m_members;
    std::vector<std::array<double, 6>> m_partner; // amountys ysyjs yswjs amountyf yfyjs yfwjs
    // Money received into and paid out of each account, in the order of kAccounts.
    std::array<double, 3> m_accountIn{}, m_accountOut{};
    Drawer m_drawer;
    // The last ids given to documents and to settlements; the first of each is 1.
    int m_bseqid = 0;
    int m_jsbseqid = 0;
    // Prepared in ledger and reused by document and its helpers, which bind positions and then
    // call run.
    std::unique_ptr<BareStatement> m_line, m_header, m_memberLedger, m_journal, m_payableItem,
        m_receivableItem, m_cashBook, m_drawerRow;
};

// Index 0 is cash. partnerMoney's choice of account and balances' opening amounts follow this
// order.
const char* const kAccounts[] = {"现金", "工商银行", "支付宝"};

// Fills the lookup tables, staff, partners, price lists and member levels that the ledger refers
// to by name or id.
void Generator::masterData() {
    // Writes a tree table: a root with IsBase set and an empty parent, then each top node under
    // the root, then each lower node under its named parent.
    const auto tree = [this](const char* table, const char* column, const QStringList& top,
                             const std::vector<std::pair<QString, QString>>& below) {
        const QByteArray sql = QStringLiteral("insert into %1 (%2,ParentName,IsBase,bz) values (?,?,?,'')")
                                   .arg(QLatin1String(table), QLatin1String(column))
                                   .toUtf8();
        BareStatement row(m_db, sql.constData());
        row.bind(1, QStringLiteral("全部")).bind(2, QByteArray("")).bind(3, 1).run();
        for (const QString& node : top)
            row.bind(1, node).bind(2, QStringLiteral("全部")).bind(3, 0).run();
        for (const auto& [node, parent] : below)
            row.bind(1, node).bind(2, parent).bind(3, 0).run();
    };
    QStringList tops;
    std::vector<std::pair<QString, QString>> subs;
    for (const TopClass& c : kClasses) {
        tops << text(c.name);
        for (const char* sub : c.subs)
            subs.push_back({text(sub), text(c.name)});
    }
    tree("t_goods_class", "class", tops, subs);
    tree("t_store_info", "store", m_shop.warehouses, {});
    tree("t_kh_class", "khmc",
         {QStringLiteral("供应商"), QStringLiteral("销售商"), QStringLiteral("期初新增")}, {});
    QStringList departments;
    for (const char* d : kDepartments)
        departments << text(d);
    tree("t_bmfl", "bmmc", departments, {});

    // Staff log in with the starting password: the administrator's hash, so no hashing here.
    BareStatement user(
        m_db, "insert into t_user_info (userid,userbh,name,pass,pym,sex,age,sfz,csrq,sgrq,bm,zw,jbgz,"
              "jt,bz) values (?,?,?,(select pass from t_user_info where userid=1),?,?,?,?,?,?,?,?,?,?,'')");
    // Staff ids start at 2, above the administrator, and dept maps 2–3, 4–6, 7–10 and 11–13 to
    // departments 1 to 4. Those are the same ranges buyer, storeKeeper, cashier and salesperson
    // draw from.
    for (int i = 0; i < m_shop.staff.size(); ++i) {
        const int id = 2 + i;
        const int dept = id <= 3 ? 1 : id <= 6 ? 2 : id <= 10 ? 3 : 4;
        static const char* const jobs[] = {"店长", "采购员", "仓管员", "收银员", "导购员"};
        // Days go up to 28 only, so every month gives a valid date.
        const QDate born(1970 + m_r.range(0, 32), m_r.range(1, 12), m_r.range(1, 28));
        user.bind(1, id)
            .bind(2, QStringLiteral("%1").arg(id, 3, 10, QLatin1Char('0')))
            .bind(3, m_shop.staff[i])
            .bind(4, PinyinInitials(m_shop.staff[i]))
            .bind(5, text(m_r.chance(0.5) ? "男" : "女"))
            .bind(6, QString::number(2024 - born.year()))
            .bind(7, QStringLiteral("440106%1%2")
                         .arg(born.toString(QStringLiteral("yyyyMMdd")))
                         .arg(m_r.range(1000, 9999)))
            .bind(8, DbDateText(born))
            .bind(9, DbDateText(QDate(2018 + m_r.range(0, 5), m_r.range(1, 12), 1)))
            .bind(10, departments[dept])
            .bind(11, text(jobs[dept]))
            .bind(12, double(m_r.range(30, 60) * 100))
            .bind(13, double(m_r.range(2, 8) * 50))
            .run();
    }

    // Large enough for ids up to the last customer: 120 suppliers and 80 customers give 202 slots,
    // with slot 0 unused.
    m_partner.assign(size_t(customerId(int(m_shop.customers.size()))), {});
    BareStatement company(
        m_db, "insert into t_company_info (companyid,companyinfo,pym,khmc,address,sf,khh,khxm,zh,sh,"
              "amountys,ysyjs,yswjs,amountyf,yfyjs,yfwjs,bz) values (?,?,?,?,?,?,?,?,?,?,0,0,0,0,0,0,'')");
    BareStatement contact(
        m_db, "insert into t_company_fz (companyid,company,name,bm,zw,bgdh,czdh,yddh,zzdh,email,bz) "
              "values (?,?,?,'业务部','经理',?,'',?,'',?,'')");
    const auto partner = [&](int id, const QString& name, const char* kind) {
        const QString city = text(m_r.pick(kCities));
        company.bind(1, id)
            .bind(2, name)
            .bind(3, PinyinInitials(name))
            .bind(4, text(kind))
            .bind(5, city + QStringLiteral("市") + text(m_r.pick(kStreets)) +
                         QString::number(m_r.range(1, 300)) + QStringLiteral("号"))
            .bind(6, city)
            .bind(7, QStringLiteral("中国工商银行") + city + QStringLiteral("支行"))
            .bind(8, name)
            .bind(9, QStringLiteral("6222%1").arg(m_r.next() % 1000000000000000ull, 15, 10, QLatin1Char('0')))
            .bind(10, QStringLiteral("91%1").arg(m_r.next() % 10000000000000000ull, 16, 10, QLatin1Char('0')))
            .run();
        // The walk-in partner gets no contact row.
        if (id == 1) return;
        contact.bind(1, id)
            .bind(2, name)
            .bind(3, personName(m_r))
            .bind(4, QStringLiteral("0%1-%2").arg(m_r.range(20, 999)).arg(m_r.range(2000000, 8999999)))
            .bind(5, QStringLiteral("13%1").arg(m_r.next() % 1000000000ull, 9, 10, QLatin1Char('0')))
            .bind(6, QStringLiteral("sales%1@example.com").arg(id))
            .run();
    };
    // Partners are written in id order with the walk-in first, so the ids match supplierId and
    // customerId.
    partner(1, QStringLiteral("散客"), "销售商");
    for (int i = 0; i < m_shop.suppliers.size(); ++i)
        partner(supplierId(i), m_shop.suppliers[i], "供应商");
    for (int i = 0; i < m_shop.customers.size(); ++i)
        partner(customerId(i), m_shop.customers[i], "销售商");

    BareExec(
        m_db,
        "insert into t_price_cl (jgclid,jgcl,bz) values (1,'零售价',''),(2,'会员价',''),(3,'批发价','')");
    BareStatement level(m_db, "insert into t_member_dj (hydj,djzk,zkqy,djjf,bz) values (?,?,?,?,'')");
    for (const Level& l : kLevels)
        level.bind(1, text(l.name)).bind(2, l.discount).bind(3, int(l.discounted)).bind(4, l.points).run();
}

// Writes every goods with its extra prices and the stock carried into the year, and sets up
// m_goods and m_books for the ledger. Each goods makes its draws in a fixed order, so adding a
// draw changes every later goods.
void Generator::goods() {
    const int n = m_size.goods;
    m_goods.assign(n + 1, {});
    m_books.init(n, m_size.warehouses);
    std::vector<QString> brands;
    // 400 brands are shared by the whole catalogue, so makers repeat.
    for (int i = 0; i < 400; ++i)
        brands.push_back(text(m_r.pick(kBrandChars)) + text(m_r.pick(kBrandChars)));
    const std::vector<QByteArray> pictures = photos(m_size.seed);
    // Bound as empty text, not NULL.
    const QString none = QStringLiteral("");

    BareStatement row(
        m_db, "insert into t_goods_info (goodsid,goods,pym,class,spec,unit,company,color,tm,zbtm,gtbh,"
              "kcsx,kcxx,ckjj,cksj,jjtc,dpjfqy,dpjf,spjx,spjr,fkc,ty,jpg,jpgbs,bz) "
              "values (?,?,?,?,?,?,?,?,?,?,?,500,?,?,?,?,?,?,0,0,0,?,?,?,'')");
    BareStatement price(m_db, "insert into t_goods_price (goodsid,jgclid,jgcl,price,bz) values (?,?,?,?,'')");
    for (int g = 1; g <= n; ++g) {
        const int top = m_r.range(0, kTopClasses - 1);
        const TopClass& c = kClasses[top];
        const char* sub = c.subs[m_r.range(0, 7)];
        const QString& brand = brands[m_r.next() % brands.size()];
        const QString name = brand + text(m_r.pick(kDescriptors)) + text(sub);
        GoodsFacts& f = m_goods[g];
        f.top = top;
        // The spread is geometric and leans toward low costs. For costLow 1.2, costHigh 60 and u =
        // 0.5, the exponent is 0.5^1.6 ≈ 0.33, which gives 1.2 × 50^0.33 ≈ 4.36. The floor of 0.1
        // stops a cost from rounding to nothing.
        f.cost =
            std::max(0.1, money2(c.costLow * std::pow(c.costHigh / c.costLow, std::pow(m_r.uniform(), 1.6))));
        // Retail is 15 % to 45 % over cost, rounded to tenths: cost 4.36 with u = 0.5 gives 4.36 ×
        // 1.3 = 5.668, stored as 5.7.
        f.retail = std::round(f.cost * (1.15 + 0.3 * m_r.uniform()) * 10) / 10;
        f.jjtc = m_r.chance(0.1) ? money2(0.1 + 2 * m_r.uniform()) : 0;
        // photoPercent 30 gives a photo to about three goods in ten.
        const bool photo = int(m_r.next() % 100) < m_size.photoPercent;
        const bool points = m_r.chance(0.03);
        row.bind(1, g)
            .bind(2, name)
            .bind(3, PinyinInitials(name))
            .bind(4, text(sub))
            .bind(5, text(m_r.pick(c.specs)))
            .bind(6, text(m_r.pick(c.units)))
            .bind(7, brand + text(c.maker))
            .bind(8, c.coloured && m_r.chance(0.3) ? text(m_r.pick(kColours)) : none)
            .bind(9, Shop::barcode(g))
            .bind(10, m_r.chance(0.05) ? Shop::barcode(g + 1000000000) : none)
            .bind(11, QStringLiteral("%1").arg(g, 6, 10, QLatin1Char('0')))
            .bind(12, double(m_r.range(2, 20)))
            .bind(13, f.cost)
            .bind(14, f.retail)
            .bind(15, f.jjtc)
            .bind(16, int(points))
            .bind(17, points ? m_r.range(1, 10) : 0)
            .bind(18, int(m_r.chance(0.01)));
        // Photos come from the set of 32, so many goods share the same bytes.
        if (photo)
            row.bindBlob(19, pictures[m_r.next() % pictures.size()]).bind(20, QStringLiteral("0"));
        else
            row.bindNull(19).bind(20, none);
        row.run();
        // A quarter of the goods get a member price at 95 % of retail, and about four in ten get a
        // wholesale price 10 % over cost.
        if (m_r.chance(0.25))
            price.bind(1, g)
                .bind(2, 2)
                .bind(3, QStringLiteral("会员价"))
                .bind(4, money2(f.retail * 0.95))
                .run();
        if (m_r.chance(0.4))
            price.bind(1, g).bind(2, 3).bind(3, QStringLiteral("批发价")).bind(4, money2(f.cost * 1.1)).run();

        // Stock carried into the year: every goods in the main store, about half of them in each other one.
        for (int w = 0; w < m_size.warehouses; ++w) {
            if (w > 0 && !m_r.chance(0.5)) continue;
            const double q = w == 0 ? quantity(g, 20, 120) : quantity(g, 3, 30);
            // Carried stock is valued at the usual cost and adds nothing to the running totals.
            m_books.carryIn(g, w, q, RoundTo6(q * f.cost));
        }
    }
}

// Writes the members with zeroed counters, which balances updates after the ledger. Levels fall to
// 60 %, 25 %, 12 % and 3 % of the members.
void Generator::members() {
    m_members.assign(m_size.members + 1, {});
    BareStatement row(
        m_db, "insert into t_member (memberid,card,member,pym,hydj,djzk,sex,age,csrq,sfz,sj,dh,address,"
              "jdrq,ty,xfcs,czcs,jf,ydjf,dzqb,bz) values (?,?,?,?,?,?,?,?,?,?,?,'',?,?,0,0,0,0,0,0,'')");
    static const char* const mobile[] = {"13", "15", "18", "17"};
    for (int id = 1; id <= m_size.members; ++id) {
        const double u = m_r.uniform();
        Member& m = m_members[id];
        m.level = u < 0.6 ? 0 : u < 0.85 ? 1 : u < 0.97 ? 2 : 3;
        // A fifth keep money on their card, from before the year.
        if (m_r.chance(0.2)) m.wallet = double(m_r.range(1, 10) * 100);
        const QString name = personName(m_r);
        const QDate born(1950 + m_r.range(0, 55), m_r.range(1, 12), m_r.range(1, 28));
        row.bind(1, id)
            .bind(2, Shop::memberCard(id))
            .bind(3, name)
            .bind(4, PinyinInitials(name))
            .bind(5, text(kLevels[m.level].name))
            .bind(6, kLevels[m.level].discount)
            .bind(7, text(m_r.chance(0.55) ? "女" : "男"))
            .bind(8, 2024 - born.year())
            .bind(9, DbDateText(born))
            .bind(10, QStringLiteral("4401%1%2")
                          .arg(born.toString(QStringLiteral("yyyyMMdd")))
                          .arg(m_r.range(10000, 99999)))
            .bind(11, text(m_r.pick(mobile)) +
                          QStringLiteral("%1").arg(m_r.next() % 1000000000ull, 9, 10, QLatin1Char('0')))
            .bind(12, text(m_r.pick(kStreets)) + QString::number(m_r.range(1, 500)) + QStringLiteral("号"))
            .bind(13, DbDateText(QDate(2019, 1, 1).addDays(m_r.range(0, 1800))))
            .run();
    }
}

// Prepares the row statements, shares the year's line budget out over the days by weight and
// writes the opening stock. Then, day by day, it draws documents until the day's quota is used and
// writes them in order of entry time.
void Generator::ledger() {
    m_line = std::make_unique<BareStatement>(
        m_db, "insert into t_bill_detail "
              "(bseqid,ywlx,fsrq,czrq,tjyf,companyid,store,userid,jbrid,cxyid,memberid,goodsid,"
              "price,total,amount,cb,ml,mll,jjtc,jf,jfbs,byqtotal,pdqtotal,bz) "
              "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,'')");
    m_header = std::make_unique<BareStatement>(
        m_db, "insert into t_bill_header "
              "(bseqid,ywlx,fsrq,czrq,companyid,store,userid,jbrid,amount,yjs,wjs,yhje,zdzk,"
              "zkje,mlje,xjje,ylje,czje,ssje,zlje,card,jfamount,kdsl,qxjb,qxfsrq,bz) "
              "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'')");
    m_memberLedger = std::make_unique<BareStatement>(
        m_db, "insert into t_member_gz (card,xcard,cznr,xfjf,xfqb,amount,bseqid,dhzp,total,fsrq,userid,bz) "
              "values (?,'',?,?,?,?,?,'',0,?,?,'')");
    m_journal = std::make_unique<BareStatement>(
        m_db, "insert into t_js_detail "
              "(jsbseqid,jslx,ywlx,bseqid,companyid,companyinfo,amount,jsamount,yhje,yjs,wjs,"
              "userid,jbrid,fsrq,czrq,bz) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'')");
    const char* item =
        "(ywlx,bseqid,companyid,companyinfo,amount,yhje,yjs,wjs,fsrq,bz) values (?,?,?,?,?,?,?,?,?,'')";
    m_payableItem =
        std::make_unique<BareStatement>(m_db, (QByteArray("insert into t_yfjs_detail ") + item).constData());
    m_receivableItem =
        std::make_unique<BareStatement>(m_db, (QByteArray("insert into t_ysjs_detail ") + item).constData());
    m_cashBook = std::make_unique<BareStatement>(
        m_db, "insert into t_sz_detail "
              "(jsbseqid,bseqid,szlb,szxm,companyid,sr,srzh,zc,zczh,jsfs,amount,yhje,userid,"
              "jbrid,fsrq,kprq,bz) values (?,?,?,?,?,?,?,?,?,'',?,?,?,?,?,?,'')");
    m_drawerRow = std::make_unique<BareStatement>(
        m_db, "insert into t_qxjb "
              "(fsrq,userid,scjy,amountsy,amountck,bcjy,jzbseqid,yhje,mlje,ylje,czje,ssje,zlje,kdl,"
              "bz) values (?,?,500,?,?,500,?,0,?,?,?,?,?,?,'')");

    const QDate first = m_shop.firstDay;
    const int days = int(first.daysTo(m_shop.lastDay)) + 1;
    // The opening stock comes first; the days share the rest by how busy they are.
    const int opening = std::min(m_size.lines / 100, m_size.goods);
    std::vector<double> weight(days);
    for (int d = 0; d < days; ++d) {
        const QDate day = first.addDays(d);
        // A weekend day weighs 1.35, a Friday 1.1 and any other day 1.0, before the month factors
        // below.
        double w = day.dayOfWeek() >= 6 ? 1.35 : day.dayOfWeek() == 5 ? 1.1 : 1.0;
        if (day.month() <= 2) w *= 1.25; // the spring festival
        if (day.month() == 10 || day.month() == 12) w *= 1.12;
        weight[d] = w;
    }
    const double allWeight = std::accumulate(weight.begin(), weight.end(), 0.0);
    std::vector<int> quota(days);
    int given = opening;
    for (int d = 0; d < days; ++d) {
        // Quotas are truncated, and the remainder goes to the last day, so the lines add up
        // exactly to Size::lines.
        quota[d] = int((m_size.lines - opening) * weight[d] / allWeight);
        given += quota[d];
    }
    quota[days - 1] += m_size.lines - given;

    // Opening lines go into documents of at most 200, one minute apart from 07:00: 450 lines give
    // 200, 200 and 50.
    for (int left = opening, k = 0; left > 0; ++k) {
        const int n = std::min(left, 200);
        document(first, Document{7 * 3600 + k * 60, &kOpening, n}, true);
        left -= n;
    }

    // Documents of each type come as often as its share of lines over its usual length.
    std::vector<double> cumulative;
    double all = 0;
    for (const DocType& t : kTypes) {
        // A type's weight is its share over its mean length: Retail 7500 / 4 = 1875, Purchase 1000
        // / 24 ≈ 41.7. With one warehouse, Transfer adds nothing, so its cumulative value equals
        // the one before it and upper_bound never lands on it.
        if (!(t.kind == Kind::Transfer && m_size.warehouses == 1))
            all += t.share / ((t.minLines + t.maxLines) / 2.0);
        cumulative.push_back(all);
    }
    for (int d = 0; d < days; ++d) {
        const QDate day = first.addDays(d);
        std::vector<Document> docs;
        for (int left = quota[d]; left > 0;) {
            const auto at = std::upper_bound(cumulative.begin(), cumulative.end(), m_r.uniform() * all);
            // The min keeps the index inside kTypes should upper_bound ever return the end.
            const DocType* t = &kTypes[std::min<ptrdiff_t>(at - cumulative.begin(), std::size(kTypes) - 1)];
            int n = m_r.range(t->minLines, t->maxLines);
            if (t->kind == Kind::Transfer) n += n % 2; // each item leaves one warehouse and enters another
            if (n > left) {
                n = left;
                // A transfer with an odd remainder cannot be split into pairs, so the document
                // becomes a Retail one.
                if (t->kind == Kind::Transfer && n % 2) t = &kTypes[0];
            }
            const bool till = t->kind == Kind::Retail || t->kind == Kind::RetailReturn;
            // Till documents fall between 08:00 and 22:00 and the others between 09:00 and 18:00.
            docs.push_back(
                {till ? m_r.range(8 * 3600, 22 * 3600 - 1) : m_r.range(9 * 3600, 18 * 3600 - 1), t, n});
            left -= n;
        }
        // stable_sort keeps the draw order among equal seconds, so the output is the same whatever
        // the library's sort does.
        std::stable_sort(docs.begin(), docs.end(),
                         [](const Document& a, const Document& b) { return a.second < b.second; });
        m_drawer = {};
        // The last day stays unsettled: its retail headers are marked unsettled and no drawer row
        // is written.
        const bool settled = day < m_shop.lastDay;
        for (const Document& doc : docs)
            document(day, doc, settled);
        if (settled) drawerSettlement(day);
    }
}

// Draws who takes part in a document of the given kind, with a fixed sequence of draws for each
// kind.
Generator::Parties Generator::parties(Kind kind) {
    Parties p;
    switch (kind) {
    case Kind::Retail:
    case Kind::RetailReturn:
        p.store = sellingStore();
        p.company = 1;
        p.userid = cashier(m_r);
        if (m_r.chance(0.4)) p.cxyid = salesperson(m_r);
        if (m_r.chance(0.35)) p.member = pickMember();
        break;
    case Kind::Opening:
        p.userid = buyer(m_r);
        p.jbrid = p.userid;
        break;
    case Kind::Purchase:
    case Kind::PurchaseReturn:
    case Kind::PriceAdjust:
    case Kind::PurchaseOrder:
        p.store = m_r.chance(0.85) ? 0 : anyWarehouse();
        // The product of two uniforms leans toward low indexes, so a few suppliers get most of the
        // documents.
        p.company = supplierId(int(m_r.uniform() * m_r.uniform() * m_shop.suppliers.size()));
        p.userid = buyer(m_r);
        p.jbrid = p.userid;
        break;
    case Kind::Wholesale:
    case Kind::WholesaleReturn:
    case Kind::SalesOrder:
        p.company = customerId(int(m_r.uniform() * m_r.uniform() * m_shop.customers.size()));
        p.userid = salesperson(m_r);
        p.jbrid = p.userid;
        break;
    case Kind::StockTake:
    case Kind::StockGain:
    case Kind::OtherIn:
    case Kind::OtherOut:
    case Kind::Transfer:
        // Transfers go from the main store to a selling store; other stock documents use any
        // warehouse.
        p.store = kind == Kind::Transfer ? 0 : anyWarehouse();
        p.target = sellingStore();
        p.userid = storeKeeper(m_r);
        p.jbrid = p.userid;
        break;
    }
    return p;
}

// Appends count lines for one document, picking goods by popularity and posting each movement into
// m_books as it goes. Later lines therefore see the stock and cost that earlier ones left.
void Generator::goodsLines(Kind kind, const Parties& p, int count, std::vector<Line>& out) {
    const bool member = p.member.has_value();
    // A member's discount applies only when the level is marked discounted; otherwise 100 means
    // full price.
    const double discount = member && kLevels[m_members[*p.member].level].discounted
                                ? kLevels[m_members[*p.member].level].discount
                                : 100.0;
    for (int i = 0; i < count; ++i) {
        const int g = pickGoods();
        const GoodsFacts& f = m_goods[g];
        // The average cost before this line is posted.
        const double c = m_books.cost(g, f.cost);
        Line l;
        l.goodsid = g;
        l.store = p.store;
        // packno counts the postings of each goods; orders take their increment back below.
        ++m_books.packno[g];
        Jxc& j = m_books.jxc[g];
        // Fills a sales line. With sign -1 the quantity, amount, cost and margin are negative and
        // the posting puts the goods back. Stock moves at cost, not at the selling price.
        const auto sale = [&](double price, double q, int sign) {
            l.price = price;
            l.total = sign * q;
            const double a = RoundTo6(price * q), cb = RoundTo6(q * c);
            l.amount = sign * a;
            l.cb = sign * cb;
            l.ml = sign * RoundTo6(a - cb);
            l.mll = MarginRate(*l.ml, l.amount);
            l.jjtc = sign * RoundTo6(f.jjtc * q);
            m_books.move(g, p.store, -l.total, -*l.cb);
        };
        switch (kind) {
        case Kind::Retail:
        case Kind::RetailReturn: {
            const int sign = kind == Kind::Retail ? 1 : -1;
            const double u = m_r.uniform();
            // Goods sold by weight go in 0.2 to 2.7. Other goods go in 1 for returns and for 65 %
            // of sales, 2 for 20 % of sales, and 3 to 6 for the rest.
            const double q = kClasses[f.top].byWeight ? money2(0.2 + 2.5 * m_r.uniform())
                             : sign < 0 || u < 0.65   ? 1
                             : u < 0.85               ? 2
                                                      : m_r.range(3, 6);
            sale(money2(f.retail * discount / 100), q, sign);
            j.totalls += l.total;
            j.amountls += l.amount;
            j.lsml += *l.ml;
            // A member's line earns points equal to its amount, negative on a return.
            if (member) l.jf = l.amount;
            if (sign < 0) ++m_books.packthno[g];
            break;
        }
        case Kind::Wholesale:
        case Kind::WholesaleReturn: {
            const int sign = kind == Kind::Wholesale ? 1 : -1;
            sale(money2(f.retail * 0.88), sign > 0 ? quantity(g, 2, 24) : quantity(g, 1, 6), sign);
            j.totalxs += l.total;
            j.amountxs += l.amount;
            j.ml += *l.ml;
            if (sign < 0) ++m_books.packthno[g];
            break;
        }
        case Kind::Opening:
        case Kind::Purchase:
        case Kind::OtherIn: {
            const double q = kind == Kind::OtherIn ? quantity(g, 1, 20) : quantity(g, 6, 60);
            // Purchases vary within 5 % either side of the usual cost; opening stock and other
            // stock-in use that cost as it is.
            l.price = kind == Kind::Purchase ? money2(f.cost * (0.95 + 0.1 * m_r.uniform())) : f.cost;
            l.total = q;
            l.amount = RoundTo6(l.price * q);
            m_books.move(g, p.store, q, l.amount);
            if (kind == Kind::Purchase) {
                j.totalcg += q;
                j.amountcg += l.amount;
                m_books.bought(g, l.price);
            } else if (kind == Kind::OtherIn) {
                j.totalyd += q;
                j.amountyd += l.amount;
            }
            break;
        }
        case Kind::PurchaseReturn:
        case Kind::OtherOut: {
            const double q = quantity(g, 1, 6);
            // Purchase returns go back at the usual cost, other stock-out at the current average
            // cost.
            l.price = kind == Kind::PurchaseReturn ? f.cost : money2(c);
            l.total = -q;
            l.amount = -RoundTo6(l.price * q);
            m_books.move(g, p.store, l.total, l.amount);
            if (kind == Kind::PurchaseReturn) {
                j.totalcg += l.total;
                j.amountcg += l.amount;
                ++m_books.packthno[g];
            } else {
                j.totalyd += l.total;
                j.amountyd += l.amount;
            }
            break;
        }
        case Kind::PriceAdjust: {
            const double onHand = m_books.onHand(g, p.store);
            // The adjustment covers the whole stock on hand, rounded, or a drawn quantity when
            // less than one unit is held. The price is the change per unit, up to 5 % of cost
            // either way, and never exactly 0.
            l.total = onHand >= 1 ? std::round(onHand) : quantity(g, 5, 50);
            l.price = money2(f.cost * (0.1 * m_r.uniform() - 0.05));
            if (l.price == 0) l.price = 0.01;
            l.amount = RoundTo6(l.total * l.price);
            // Only value moves: the quantity posted is 0.
            m_books.move(g, p.store, 0, l.amount);
            j.totaltj += l.total;
            j.amounttj += l.amount;
            break;
        }
        case Kind::PurchaseOrder:
        case Kind::SalesOrder:
            --m_books.packno[g]; // an order moves no stock and counts no posting of the goods
            l.total = quantity(g, 6, 48);
            l.price = kind == Kind::PurchaseOrder ? f.cost : money2(f.retail * 0.88);
            l.amount = RoundTo6(l.price * l.total);
            break;
        case Kind::StockTake: {
            const double onHand = m_books.onHand(g, p.store);
            l.pdqtotal = onHand;
            // The counted stock is the stock on hand rounded and shifted by -5 to +3, never below
            // 0, and total is the difference: 12.4 on hand with a draw of -2 gives 10 - 12.4 =
            // -2.4.
            l.total = RoundTo6(std::max(0.0, std::round(onHand) + m_r.range(-5, 3)) - onHand);
            l.price = c;
            l.amount = RoundTo6(l.total * c);
            m_books.move(g, p.store, l.total, l.amount);
            j.totalyk += l.total;
            j.amountyk += l.amount;
            break;
        }
        case Kind::StockGain:
            l.byqtotal = m_books.onHand(g, p.store);
            l.total = quantity(g, 1, 8);
            l.price = c;
            l.amount = RoundTo6(l.total * c);
            m_books.move(g, p.store, l.total, l.amount);
            j.totalby += l.total;
            j.amountby += l.amount;
            break;
        case Kind::Transfer: {
            // The same goods at the same cost leaves one warehouse and enters the other.
            const double q = quantity(g, 1, 20);
            l.price = c;
            l.total = -q;
            l.amount = -RoundTo6(q * c);
            l.ywlx = "异动移出";
            m_books.move(g, p.store, l.total, l.amount);
            // The incoming line keeps the outgoing line's price and goods, with its own store,
            // sign and type text.
            Line in = l;
            in.store = p.target;
            in.total = q;
            in.amount = -l.amount;
            in.ywlx = "异动移入";
            m_books.move(g, p.target, in.total, in.amount);
            out.push_back(l);
            out.push_back(in);
            // Two lines are written, so i skips one; ledger always passes an even count for
            // transfers, which keeps the number of lines equal to count.
            ++i;
            continue;
        }
        }
        out.push_back(l);
    }
}

// Writes one document: its lines, then its header. The header's money columns from position 10 on
// are bound by retailMoney or partnerMoney for those kinds, and here as zeros and NULLs for the
// rest. The header statement stays partly bound across these calls, so each path has to bind every
// position up to 25 before it runs.
void Generator::document(const QDate& day, const Document& doc, bool settled) {
    const DocType& t = *doc.type;
    const Parties p = parties(t.kind);
    const int bseqid = ++m_bseqid;
    // fsrq is the day, czrq the time of entry and tjyf the month, all as text.
    const QByteArray fsrq = DbDateText(day).toUtf8();
    const QString entered = dateTime(day, doc.second);
    const QByteArray czrq = entered.toUtf8();
    const QByteArray tjyf = day.toString(QStringLiteral("yyyy-MM")).toUtf8();
    const QByteArray ywlx(t.ywlx);
    std::vector<Line> lines;
    lines.reserve(doc.lines);
    goodsLines(t.kind, p, doc.lines, lines);

    // A set optional is bound with its own type and an unset one as NULL.
    const auto bindOptional = [](BareStatement& s, int n, const auto& v) {
        if (v)
            s.bind(n, *v);
        else
            s.bindNull(n);
    };
    double y = 0, points = 0;
    BareStatement& row = *m_line;
    for (const Line& l : lines) {
        // y, the sum of the line amounts, becomes the header's amount; points sums the members'
        // points.
        y += l.amount;
        points += l.jf.value_or(0);
        row.bind(1, bseqid)
            .bind(2, l.ywlx ? QByteArray(l.ywlx) : ywlx)
            .bind(3, fsrq)
            .bind(4, czrq)
            .bind(5, tjyf);
        bindOptional(row, 6, p.company);
        // Rows store the warehouse's name, not its index.
        row.bind(7, m_shop.warehouses[l.store]).bind(8, p.userid);
        bindOptional(row, 9, p.jbrid);
        bindOptional(row, 10, p.cxyid);
        bindOptional(row, 11, p.member);
        row.bind(12, l.goodsid).bind(13, l.price).bind(14, l.total).bind(15, l.amount);
        bindOptional(row, 16, l.cb);
        bindOptional(row, 17, l.ml);
        bindOptional(row, 18, l.mll);
        bindOptional(row, 19, l.jjtc);
        bindOptional(row, 20, l.jf);
        bindOptional(row, 21, l.byqtotal);
        bindOptional(row, 22, l.pdqtotal);
        row.run();
    }
    y = RoundTo6(y);

    BareStatement& h = *m_header;
    h.bind(1, bseqid).bind(2, ywlx).bind(3, fsrq).bind(4, czrq);
    bindOptional(h, 5, p.company);
    h.bind(6, m_shop.warehouses[p.store]).bind(7, p.userid);
    bindOptional(h, 8, p.jbrid);
    h.bind(9, y);
    if (t.kind == Kind::Retail || t.kind == Kind::RetailReturn) {
        retailMoney(day, entered, bseqid, t.kind, p, y, points, settled, int(lines.size()));
        return;
    }
    const bool partnerDocument = t.kind == Kind::Purchase || t.kind == Kind::PurchaseReturn ||
                                 t.kind == Kind::Wholesale || t.kind == Kind::WholesaleReturn;
    if (partnerDocument) {
        partnerMoney(QString::fromUtf8(fsrq), entered, bseqid, t, p, y);
        return;
    }
    // Orders and stock documents settle nothing.
    h.bind(10, 0.0).bind(11, 0.0).bind(12, 0.0);
    for (int n = 13; n <= 20; ++n)
        h.bindNull(n);
    // Empty card text, zero counts and flags, and a NULL settlement time for documents that
    // involve no till.
    h.bind(21, QByteArray("")).bindNull(22).bind(23, 0).bind(24, 0).bindNull(25).run();
}

// Settles a till ticket: an occasional whole-ticket discount, odd cents let go, then payment from
// the member's wallet, by card or in cash with change. The ticket is then counted in the day's
// drawer and, for a member, in the member's totals and ledger.
void Generator::retailMoney(const QDate& day, const QString& czrq, int bseqid, Kind kind, const Parties& p,
                            double y, double points, bool settled, int lines) {
    const bool sale = kind == Kind::Retail;
    // 3 % of sales get a whole-ticket rate of 95.
    const double zdzk = sale && m_r.chance(0.03) ? 95 : 100;
    const double zkje = RoundTo2(y * (100 - zdzk) / 100);
    const double due = RoundTo2(y - zkje);
    // Odd cents are often let go at the till.
    const double mlje = sale && m_r.chance(0.5) ? RoundTo2(due - std::floor(due * 10) / 10) : 0;
    const double pay = RoundTo2(due - mlje);
    Member* m = p.member ? &m_members[*p.member] : nullptr;
    double cash = 0, card = 0, wallet = 0, received = pay, change = 0;
    if (m && sale && m->wallet > 0 && m_r.chance(0.3)) {
        // A wallet payment larger than the balance is preceded by a top-up of 500, counted as a
        // recharge and written to the member ledger with bseqid 0.
        if (m->wallet < pay) { // topped up at the till first
            const double top = 500;
            m->wallet += top;
            ++m->recharges;
            m_memberLedger->bind(1, Shop::memberCard(*p.member))
                .bind(2, QStringLiteral("会员充值"))
                .bind(3, 0.0)
                .bind(4, top)
                .bind(5, top)
                .bind(6, 0)
                .bind(7, czrq)
                .bind(8, p.userid)
                .run();
        }
        wallet = pay;
    } else if (sale && m_r.chance(0.3)) {
        card = pay;
    } else {
        cash = pay;
        // Returns have a negative pay, so they hand cash back and get no change.
        if (pay > 0) {
            static const double notes[] = {1, 5, 10, 20, 50, 100};
            const double note = notes[m_r.range(0, 5)];
            // The customer hands over the smallest multiple of a drawn note that covers pay: pay
            // 23.5 with a 20 note gives 40 received and 16.5 change; a note of 1 with pay 7 gives
            // 7 and no change.
            received = std::max(pay, std::ceil(pay / note) * note);
            change = RoundTo2(received - pay);
        }
    }
    BareStatement& h = *m_header;
    // Tickets are settled in full, so position 10 gets y and position 11 gets 0; positions 13 to
    // 20 carry the discount rate and how the ticket was paid.
    h.bind(10, y).bind(11, 0.0).bind(12, RoundTo2(zkje + mlje)).bind(13, zdzk).bind(14, zkje).bind(15, mlje);
    h.bind(16, cash).bind(17, card).bind(18, wallet).bind(19, received).bind(20, change);
    h.bind(21, m ? Shop::memberCard(*p.member) : QString(QLatin1String(""))).bind(22, points).bind(23, lines);
    h.bind(24, int(settled));
    if (settled)
        h.bind(25, dateTime(day, 22 * 3600 + 30 * 60));
    else
        h.bindNull(25);
    h.run();

    // Every ticket of the day goes into the drawer, but only settled days write the drawer out.
    ++m_drawer.tickets;
    m_drawer.lastTicket = bseqid;
    m_drawer.card += card;
    m_drawer.wallet += wallet;
    m_drawer.received += received;
    m_drawer.change += change;
    m_drawer.rounding += mlje;
    if (!m) return;
    ++m->visits;
    // Visits and points also count returns, whose points are negative; the wallet falls by
    // whatever was paid from it.
    m->points += points;
    m->wallet -= wallet;
    m_memberLedger->bind(1, Shop::memberCard(*p.member))
        .bind(2, sale ? QStringLiteral("零售出库") : QStringLiteral("零售退回"))
        .bind(3, points)
        .bind(4, -wallet)
        .bind(5, pay)
        .bind(6, bseqid)
        .bind(7, czrq)
        .bind(8, p.userid)
        .run();
}

// Settles a purchase or wholesale document with its partner: all, half or none is paid now and the
// rest stays open as an item. Anything paid goes into the settlement journal and into one
// account's cash book.
void Generator::partnerMoney(const QString& fsrq, const QString& czrq, int bseqid, const DocType& t,
                             const Parties& p, double y) {
    const bool payable = t.kind == Kind::Purchase || t.kind == Kind::PurchaseReturn;
    const double u = m_r.uniform();
    // Settled: the money paid and the odd yuan let go; returns are refunded whole.
    const double settledPart = y < 0 || u < 0.7 ? y : u < 0.9 ? RoundTo2(y / 2) : 0;
    // 5 % of the documents settled in full let the fraction of a yuan go: y = 1234.56 gives a
    // discount of 0.56 and cash of 1234.00.
    const double discount = y > 0 && settledPart == y && m_r.chance(0.05) ? RoundTo2(y - std::floor(y)) : 0;
    const double cash = RoundTo2(settledPart - discount);
    const double open = RoundTo6(y - settledPart);
    const double paid = settledPart;
    BareStatement& h = *m_header;
    h.bind(10, settledPart).bind(11, open).bind(12, discount);
    for (int n = 13; n <= 20; ++n)
        h.bindNull(n);
    h.bind(21, QByteArray("")).bindNull(22).bind(23, 0).bind(24, 0).bindNull(25).run();

    const int company = *p.company;
    auto& balance = m_partner[company];
    // Receivables fill slots 0 to 2 of the partner's balance and payables slots 3 to 5.
    const int at = payable ? 3 : 0;
    balance[at] += y;
    balance[at + 1] += settledPart;
    balance[at + 2] += open;
    const QString name = partnerName(company);
    // Only a document with an open balance gets an item in the payable or receivable table.
    if (open != 0) {
        (payable ? m_payableItem : m_receivableItem)
            ->bind(1, QByteArray(t.ywlx))
            .bind(2, bseqid)
            .bind(3, company)
            .bind(4, name)
            .bind(5, y)
            .bind(6, discount)
            .bind(7, settledPart)
            .bind(8, open)
            .bind(9, fsrq)
            .run();
    }
    // Nothing paid means no journal entry, and no settlement id is used up.
    if (paid == 0) return;
    const int js = ++m_jsbseqid;
    m_journal->bind(1, js)
        .bind(2, payable ? QStringLiteral("应付") : QStringLiteral("应收"))
        .bind(3, QByteArray(t.ywlx))
        .bind(4, bseqid)
        .bind(5, company)
        .bind(6, name)
        .bind(7, y)
        .bind(8, cash)
        .bind(9, discount)
        .bind(10, settledPart)
        .bind(11, open)
        .bind(12, p.userid)
        .bind(13, *p.jbrid)
        .bind(14, fsrq)
        .bind(15, czrq)
        .run();
    // Suppliers are paid in cash or from the bank; customers pay in any way.
    const double v = m_r.uniform();
    // Suppliers: 40 % cash, 60 % bank. Customers: 50 % cash, 30 % bank, 20 % the third account.
    const int account = payable ? (v < 0.4 ? 0 : 1) : (v < 0.5 ? 0 : v < 0.8 ? 1 : 2);
    BareStatement& c = *m_cashBook;
    c.bind(1, js).bind(2, bseqid);
    if (payable) {
        c.bind(3, QStringLiteral("支出")).bind(4, QStringLiteral("支付货款")).bind(5, company);
        c.bind(6, 0.0).bind(7, QByteArray("")).bind(8, cash).bind(9, text(kAccounts[account]));
        m_accountOut[account] += cash;
    } else {
        c.bind(3, QStringLiteral("收入")).bind(4, QStringLiteral("收销售款")).bind(5, company);
        c.bind(6, cash).bind(7, text(kAccounts[account])).bind(8, 0.0).bind(9, QByteArray(""));
        m_accountIn[account] += cash;
    }
    c.bind(10, y)
        .bind(11, discount)
        .bind(12, p.userid)
        .bind(13, *p.jbrid)
        .bind(14, fsrq)
        .bind(15, czrq)
        .run();
}

// Writes one drawer row for each settled day that had tickets, timed at 22:30 and under user 7,
// the first cashier id. Takings are the money received less the change given.
void Generator::drawerSettlement(const QDate& day) {
    if (m_drawer.tickets == 0) return;
    const double takings = RoundTo6(m_drawer.received - m_drawer.change);
    m_drawerRow->bind(1, dateTime(day, 22 * 3600 + 30 * 60))
        .bind(2, 7)
        .bind(3, takings)
        .bind(4, takings)
        .bind(5, m_drawer.lastTicket)
        .bind(6, RoundTo6(m_drawer.rounding))
        .bind(7, RoundTo6(m_drawer.card))
        .bind(8, RoundTo6(m_drawer.wallet))
        .bind(9, RoundTo6(m_drawer.received))
        .bind(10, RoundTo6(m_drawer.change))
        .bind(11, m_drawer.tickets)
        .run();
}

// Writes the end-of-year state the books hold: stock per goods and per warehouse, the t_jxc sums,
// the posting counters with purchase prices, partner and member balances, and the account summary.
void Generator::balances() {
    const int n = m_size.goods;
    const int w = m_size.warehouses;
    BareStatement stock(m_db, "insert into t_stock (goodsid,total,price,amount) values (?,?,?,?)");
    BareStatement store(m_db, "insert into t_store (store,goodsid,total,price,amount) values (?,?,?,?,?)");
    BareStatement jxc(
        m_db, "insert into t_jxc (goodsid,total,amount,totalcg,amountcg,totalxs,amountxs,ml,mll,totalls,"
              "amountls,lsml,lsmll,totalby,amountby,totalyk,amountyk,totalyd,amountyd,totaltj,amounttj) "
              "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    BareStatement packno(m_db,
                         "insert into t_packno (goodsid,packno,zjjj,zdjj,zgjj,pjcb) values (?,?,?,?,?,?)");
    BareStatement packthno(m_db, "insert into t_packthno (goodsid,packthno,pjcb) values (?,?,?)");
    // The stored quantity, not the running one: a residue such as 1e-12 left by the sums would give a price of
    // 1e15 on a row that holds nothing.
    const auto price = [](double q, double v, double usual) {
        return RoundTo6(q) != 0 ? RoundTo6(v / RoundTo6(q)) : usual;
    };
    for (int g = 1; g <= n; ++g) {
        const Books& b = m_books;
        // The goods's cost falls back to its usual cost when nothing is held, and a warehouse row
        // falls back to the goods's cost.
        const double cost = price(b.gq[g], b.gv[g], m_goods[g].cost);
        stock.bind(1, g).bind(2, RoundTo6(b.gq[g])).bind(3, cost).bind(4, RoundTo6(b.gv[g])).run();
        for (int k = 0; k < w; ++k) {
            const size_t i = size_t(g) * w + k;
            // A warehouse that ever held the goods gets a row, even when it now holds nothing.
            if (!b.kept[i]) continue;
            store.bind(1, m_shop.warehouses[k])
                .bind(2, g)
                .bind(3, RoundTo6(b.qty[i]))
                .bind(4, price(b.qty[i], b.value[i], cost))
                .bind(5, RoundTo6(b.value[i]))
                .run();
        }
        const Jxc& j = b.jxc[g];
        jxc.bind(1, g);
        int c = 2;
        // The values are bound from position 2 in the order of the column list; mll and lsmll are
        // computed from the rounded sums.
        for (double v : {j.total,   j.amount,   j.totalcg, j.amountcg,
                         j.totalxs, j.amountxs, j.ml,      MarginRate(RoundTo6(j.ml), RoundTo6(j.amountxs)),
                         j.totalls, j.amountls, j.lsml,    MarginRate(RoundTo6(j.lsml), RoundTo6(j.amountls)),
                         j.totalby, j.amountby, j.totalyk, j.amountyk,
                         j.totalyd, j.amountyd, j.totaltj, j.amounttj})
            jxc.bind(c++, RoundTo6(v));
        jxc.run();
        // Every goods has its counter row since the goods editor's stock-in; never-bought goods keep no
        // prices.
        packno.bind(1, g).bind(2, b.packno[g]);
        if (b.latestBuy[g] >= 0)
            packno.bind(3, b.latestBuy[g]).bind(4, b.lowBuy[g]).bind(5, b.highBuy[g]);
        else
            packno.bind(3, m_goods[g].cost).bindNull(4).bindNull(5);
        packno.bind(6, cost).run();
        if (b.packthno[g] > 0) packthno.bind(1, g).bind(2, b.packthno[g]).bind(3, cost).run();
    }

    BareStatement partner(m_db,
                          "update t_company_info set amountys=?,ysyjs=?,yswjs=?,amountyf=?,yfyjs=?,yfwjs=? "
                          "where companyid=?");
    // Slot 0 is skipped; slot 1 is the walk-in partner.
    for (size_t id = 1; id < m_partner.size(); ++id) {
        for (int k = 0; k < 6; ++k)
            partner.bind(k + 1, RoundTo6(m_partner[id][k]));
        partner.bind(7, int(id)).run();
    }
    // ydjf is reset to 0 for every member.
    BareStatement member(m_db, "update t_member set xfcs=?,czcs=?,jf=?,ydjf=0,dzqb=? where memberid=?");
    for (int id = 1; id <= m_size.members; ++id) {
        const Member& m = m_members[id];
        member.bind(1, m.visits)
            .bind(2, m.recharges)
            .bind(3, RoundTo6(m.points))
            .bind(4, RoundTo6(m.wallet))
            .bind(5, id)
            .run();
    }
    BareStatement account(m_db,
                          "insert into t_yh_detail (yhname,qcje,sr,zc,amount,bz) values (?,?,?,?,?,'')");
    // Opening balances in kAccounts order; each final amount is opening plus in less out.
    static const double opening[] = {5000, 200000, 0};
    for (int k = 0; k < 3; ++k)
        account.bind(1, text(kAccounts[k]))
            .bind(2, opening[k])
            .bind(3, RoundTo6(m_accountIn[k]))
            .bind(4, RoundTo6(m_accountOut[k]))
            .bind(5, RoundTo6(opening[k] + m_accountIn[k] - m_accountOut[k]))
            .run();
}

// Opens an existing file, without the create flag, and runs the Generator in a single transaction
// before switching the journal mode back to delete. On any failure it closes the connection and
// rethrows, and the caller removes the file.
void fill(const QString& path, const Shop& shop) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw AppError(QStringLiteral("无法打开: ") + path);
    }
    try {
        // A private file nobody else sees until it is whole: no journal, no syncing, a cache that holds it
        // all.
        BareExec(db, "pragma journal_mode=off");
        BareExec(db, "pragma synchronous=off");
        BareExec(db, "pragma cache_size=-1000000");
        BareExec(db, "begin");
        Generator(db, shop).run();
        BareExec(db, "commit");
        BareExec(db, "pragma journal_mode=delete");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    // A failed close is an error too, so a file that did not close cleanly is never put in place.
    if (sqlite3_close(db) != SQLITE_OK) throw AppError(QStringLiteral("无法关闭: ") + path);
}

// Removes the file with its journal and WAL side files, those of a ".new" sibling included;
// missing files are ignored.
void removeFileSet(const QString& path) {
    for (const char* side : {"", ".new", ".new-wal", ".new-shm", ".new-journal", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(side));
}

} // namespace

QString Shop::barcode(int goodsid) {
    // A bijection on ten digits scatters the numbers as makers' codes would.
    const qint64 body = qint64(goodsid) * 1234567891LL % 10000000000LL;
    return ean13(QStringLiteral("69%1").arg(body, 10, 10, QLatin1Char('0')));
}

// The i-th goods a scan looks up, drawn by popularity from an Rng seeded by the seed and i alone,
// so the same i gives the same goods in any run, without shared state.
int Shop::scannedGoods(int i) const {
    return goodsOfRank(size.goods, Rng(size.seed ^ 0x5CA7 ^ (quint64(i) << 20)).uniform());
}

QString Shop::memberCard(int memberid) {
    // Member 42 gets 88000042; ids above 999999 get more digits rather than being cut.
    return QStringLiteral("88%1").arg(memberid, 6, 10, QLatin1Char('0'));
}

// Returns the shop together with the path of its cached file, building the file first when needed.
// The lock keeps runs of this generator from building at the same time, the wait covers builders
// that take no lock, and the file is checked again after each step. The file appears under its
// final name only once it is whole.
Shop GenerateShop(const Size& size, const QString& folder) {
    Shop shop = describe(size);
    // Without a folder, the files go into one fixed directory under the system's temporary folder,
    // shared by every run.
    const QString dir = folder.isEmpty() ? QDir::temp().filePath(QStringLiteral("ygt-bench")) : folder;
    if (!QDir().mkpath(dir)) throw AppError(QStringLiteral("无法创建文件夹: ") + dir);
    shop.path = QDir(dir).filePath(fileName(size));
    // A file under the final name is put there only once it is complete, so its existence is
    // enough to use it.
    if (QFileInfo::exists(shop.path)) return shop;
    const BuildLock lock(shop.path + QStringLiteral(".lock"));
    // Runs of an older generator take no lock: wait while one of them builds this file.
    for (bool told = false; !QFileInfo::exists(shop.path) && anotherBuilds(shop.path); told = true) {
        if (!told) std::fprintf(stderr, "Waiting for another run that generates %s\n", qPrintable(shop.path));
        ::sleep(2);
    }
    if (QFileInfo::exists(shop.path)) return shop;
    std::fprintf(stderr, "Generating %s (a few minutes, once)\n", qPrintable(shop.path));
    // Leftovers are cleared only by a run that builds, and only while it holds the lock.
    removeLeftovers(dir);
    // The name carries this process's pid, so removeLeftovers and anotherBuilds can tell whether
    // its builder is still alive.
    const QString building = shop.path + QLatin1Char('.') + uniqueSuffix() + QStringLiteral(".building");
    try {
        CreateDeliveredDatabase(building);
        upgrade(building);
        fill(building, shop);
    } catch (...) {
        // On failure the partial file and its side files are removed, then the error propagates.
        removeFileSet(building);
        throw;
    }
    // A hard link never replaces a file: the first run to finish puts its file in place, the others drop
    // theirs.
    const int linked =
        ::link(QFile::encodeName(building).constData(), QFile::encodeName(shop.path).constData());
    const int error = errno;
    // The build name goes either way: after a link, the final name keeps the data.
    removeFileSet(building);
    // EEXIST means another run put its file in place first, and this run then uses that one.
    if (linked != 0 && error != EEXIST)
        throw AppError(QStringLiteral("无法放置数据库文件: ") + shop.path + QStringLiteral(" (") +
                       QString::fromLocal8Bit(strerror(error)) + QLatin1Char(')'));
    return shop;
}

// Copies the cached file into a directory of its own beside it, named like "copy-<pid>-<n>" so
// that removeLeftovers clears it if the process dies. The copy is set to owner read and write,
// whatever the source's permissions were.
ShopCopy::ShopCopy(const Shop& shop) {
    const QString parent = QFileInfo(shop.path).absolutePath();
    m_dir = QDir(parent).filePath(QStringLiteral("copy-") + uniqueSuffix());
    m_path = QDir(m_dir).filePath(QStringLiteral("shop.db"));
    if (!QDir().mkpath(m_dir) || !QFile::copy(shop.path, m_path)) {
        QDir(m_dir).removeRecursively();
        throw AppError(QStringLiteral("无法复制数据库文件: ") + shop.path);
    }
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

ShopCopy::~ShopCopy() {
    // Removes the whole directory with the copy and any side files left next to it.
    QDir(m_dir).removeRecursively();
}

} // namespace shopdata
