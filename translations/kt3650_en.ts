<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>kt::AnalysisSummary</name>
    <message>
        <source>%1 分钟</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>不限</source>
        <translation>none</translation>
    </message>
    <message>
        <source>通道 %1：%2</source>
        <translation>Channel %1: %2</translation>
    </message>
    <message>
        <source>  测点：%1</source>
        <translation>  Location: %1</translation>
    </message>
    <message>
        <source>  限值：%1 至 %2，报警延时 %3 分钟（%4）</source>
        <translation>  Limits: %1 to %2, alarm delay %3 min (%4)</translation>
    </message>
    <message>
        <source>累计</source>
        <translation>cumulative</translation>
    </message>
    <message>
        <source>单次</source>
        <translation>single</translation>
    </message>
    <message>
        <source>  限值：未设</source>
        <translation>  Limits: not set</translation>
    </message>
    <message>
        <source>  没有读数</source>
        <translation>  No readings</translation>
    </message>
    <message>
        <source>  条数 %1，最小 %2（%3），最大 %4（%5），平均 %6，标准差 %7</source>
        <translation>  Records %1, minimum %2 (%3), maximum %4 (%5), mean %6, standard deviation %7</translation>
    </message>
    <message>
        <source>  平均动力学温度（MKT）%1</source>
        <translation>  Mean kinetic temperature (MKT) %1</translation>
    </message>
    <message>
        <source>  超上限 %1，超下限 %2，范围内 %3%，%4</source>
        <translation>  Above the high limit %1, below the low limit %2, within limits %3%, %4</translation>
    </message>
    <message>
        <source>报警（%1）</source>
        <translation>alarm (%1)</translation>
    </message>
    <message>
        <source>无报警</source>
        <translation>no alarm</translation>
    </message>
    <message>
        <source>  校准：读数 × %1 + %2，证书 %3，校准日期 %4，到期 %5%6</source>
        <translation>  Calibration: reading × %1 + %2, certificate %3, calibrated %4, due %5%6</translation>
    </message>
    <message>
        <source>；统计与超限按校准后的值</source>
        <translation>; statistics and excursions use the calibrated values</translation>
    </message>
    <message>
        <source>  注意：校准已过期（证书 %1，到期 %2，今天 %3）</source>
        <translation>  Note: the calibration has expired (certificate %1, due %2, today %3)</translation>
    </message>
    <message>
        <source>超上限</source>
        <translation>above the high limit</translation>
    </message>
    <message>
        <source>超下限</source>
        <translation>below the low limit</translation>
    </message>
    <message>
        <source>来源：%1</source>
        <translation>Source: %1</translation>
    </message>
    <message>
        <source>下载检查：%1</source>
        <translation>Download check: %1</translation>
    </message>
    <message>
        <source>记录：%1 条，%2 至 %3，间隔 %4 秒</source>
        <translation>Records: %1, %2 to %3, interval %4 s</translation>
    </message>
    <message>
        <source>记录：0 条</source>
        <translation>Records: 0</translation>
    </message>
    <message>
        <source>露点：最小 %1，最大 %2，平均 %3</source>
        <translation>Dew point: minimum %1, maximum %2, mean %3</translation>
    </message>
    <message>
        <source>绝对湿度：最小 %1，最大 %2，平均 %3</source>
        <translation>Absolute humidity: minimum %1, maximum %2, mean %3</translation>
    </message>
    <message>
        <source>每日：</source>
        <translation>Daily:</translation>
    </message>
    <message>
        <source>通道 %1 最小 %2 最大 %3 平均 %4</source>
        <translation>channel %1 minimum %2 maximum %3 mean %4</translation>
    </message>
    <message>
        <source> MKT %1</source>
        <translation> MKT %1</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>-汇总.txt</source>
        <translation>-summary.txt</translation>
    </message>
    <message numerus="yes">
        <source>  这段时间内通道设置有 %n 次变化，每条读数按当时的设置判断</source>
        <translation>
            <numerusform>  The channel settings changed once in this range; each reading is judged by the settings of its time</numerusform>
            <numerusform>  The channel settings changed %n times in this range; each reading is judged by the settings of its time</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>  %1 %2 至 %3，%n 条，%4，峰值 %5（%6）</source>
        <translation>
            <numerusform>  %1 %2 to %3, %n record, %4, peak %5 (%6)</numerusform>
            <numerusform>  %1 %2 to %3, %n records, %4, peak %5 (%6)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> 超限 %n 次 %1</source>
        <translation>
            <numerusform> %n excursion %1</numerusform>
            <numerusform> %n excursions %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kt::Archive</name>
    <message>
        <source>档案 %1：%2失败：%3</source>
        <translation>Archive %1: %2 failed: %3</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>opening</translation>
    </message>
    <message>
        <source>缺少 Qt 数据库驱动 %1（软件包 %2）</source>
        <translation>the Qt database driver %1 is missing (package %2)</translation>
    </message>
    <message>
        <source>建立或升级档案结构</source>
        <translation>creating or upgrading the archive structure</translation>
    </message>
    <message>
        <source>档案的结构版本为%1，本程序只认识到版本%2，请使用较新的程序</source>
        <translation>the archive structure is version %1, this program knows versions up to %2; please use a newer program</translation>
    </message>
    <message>
        <source>存入</source>
        <translation>storing</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>reading</translation>
    </message>
    <message>
        <source>档案的结构版本“%1”无效</source>
        <translation>the archive structure version &quot;%1&quot; is not valid</translation>
    </message>
    <message>
        <source>检查档案结构</source>
        <translation>checking the archive structure</translation>
    </message>
    <message>
        <source>档案中有本程序没有建立的触发器或视图（%1），不予使用</source>
        <translation>the archive holds triggers or views this program did not create (%1); it is not used</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>%1（档案文件已损坏：%2）</source>
        <translation>%1 (the archive file is damaged: %2)</translation>
    </message>
    <message>
        <source>存入通道设置</source>
        <translation>storing the channel settings</translation>
    </message>
    <message>
        <source>读取通道设置</source>
        <translation>reading the channel settings</translation>
    </message>
    <message>
        <source>记录不按时间先后，档案的索引已损坏</source>
        <translation>the records are not in time order; the archive index is damaged</translation>
    </message>
    <message>
        <source>记录不按时间先后（档案文件已损坏：%1）</source>
        <translation>the records are not in time order (the archive file is damaged: %1)</translation>
    </message>
    <message>
        <source>记入审计记录</source>
        <translation>writing the audit trail</translation>
    </message>
    <message>
        <source>读取审计记录</source>
        <translation>reading the audit trail</translation>
    </message>
    <message>
        <source>存入报告</source>
        <translation>store the report</translation>
    </message>
    <message numerus="yes">
        <source>存入了 %n 条，档案中却多了 %1 条</source>
        <translation>
            <numerusform>%n record was stored, but the archive grew by %1</numerusform>
            <numerusform>%n records were stored, but the archive grew by %1</numerusform>
        </translation>
    </message>
    <message>
        <source>读取报告</source>
        <translation>reading the report</translation>
    </message>
    <message>
        <source>存入签名</source>
        <translation>storing the signature</translation>
    </message>
    <message>
        <source>档案中没有报告 %1</source>
        <translation>the archive holds no report %1</translation>
    </message>
    <message>
        <source>签名的记录摘要与报告 %1 的不符</source>
        <translation>the signature&apos;s records digest is not that of report %1</translation>
    </message>
    <message>
        <source>读取签名</source>
        <translation>reading the signatures</translation>
    </message>
    <message>
        <source>读取时钟设置</source>
        <translation>reading the clock settings</translation>
    </message>
    <message>
        <source>存入时钟设置</source>
        <translation>storing the clock setting</translation>
    </message>
    <message>
        <source>档案文件不存在</source>
        <translation>the archive file does not exist</translation>
    </message>
    <message>
        <source>其中没有档案</source>
        <translation>it holds no archive</translation>
    </message>
    <message>
        <source>读取当前值</source>
        <translation>read the current values</translation>
    </message>
    <message>
        <source>存入当前值</source>
        <translation>store the current values</translation>
    </message>
    <message>
        <source>读取记录仪状态</source>
        <translation>read the recorders&apos; state</translation>
    </message>
    <message>
        <source>存入采集服务状态</source>
        <translation>store the collector&apos;s state</translation>
    </message>
    <message>
        <source>读取采集服务状态</source>
        <translation>read the collector&apos;s state</translation>
    </message>
    <message>
        <source>存入下载记录</source>
        <translation>store the download</translation>
    </message>
    <message>
        <source>读取下载记录</source>
        <translation>read the downloads</translation>
    </message>
    <message>
        <source>审计记录的序号已到最大值 %1，不能再记入</source>
        <translation>the audit trail&apos;s numbers have reached their largest, %1: no entry can be added</translation>
    </message>
    <message>
        <source>记录仪改名</source>
        <translation>rename a recorder</translation>
    </message>
    <message>
        <source>新名称应不同于“%1”且不为空</source>
        <translation>The new name must not be empty and must differ from &quot;%1&quot;</translation>
    </message>
    <message>
        <source>档案中没有记录仪“%1”</source>
        <translation>The archive holds no recorder &quot;%1&quot;</translation>
    </message>
    <message>
        <source>档案中已有记录仪“%1”：合并两个名称请用 --merge</source>
        <translation>The archive already holds a recorder &quot;%1&quot;: use --merge to merge the two names</translation>
    </message>
    <message>
        <source>存入报警</source>
        <translation>store the alarm</translation>
    </message>
    <message>
        <source>存入报警解除</source>
        <translation>store the clearing of the alarm</translation>
    </message>
    <message>
        <source>读取报警</source>
        <translation>read the alarms</translation>
    </message>
</context>
<context>
    <name>kt::ArchiveCommands</name>
    <message>
        <source>系统提示</source>
        <translation>System message</translation>
    </message>
    <message>
        <source>档案设置文件 %1 无效（%2），使用程序目录下的 %3</source>
        <translation>The archive settings file %1 is not valid (%2); using %3 in the program folder</translation>
    </message>
    <message>
        <source>记录仪名称不能为空，站号须为1到250</source>
        <translation>The recorder name must not be empty, and the station must be 1 to 250</translation>
    </message>
    <message>
        <source>记录仪名称未能保存</source>
        <translation>The recorder name could not be saved</translation>
    </message>
    <message>
        <source>记录仪名称已保存：COM%1 %2号站 为“%3”</source>
        <translation>Recorder name saved: COM%1 station %2 is &quot;%3&quot;</translation>
    </message>
    <message>
        <source>档案设置未能保存</source>
        <translation>The archive settings could not be saved</translation>
    </message>
    <message>
        <source>没有可用的密钥环，数据库密码未保存</source>
        <translation>No keyring is available; the database password was not saved</translation>
    </message>
    <message>
        <source>数据库密码未能存入密钥环</source>
        <translation>The database password could not be stored in the keyring</translation>
    </message>
    <message>
        <source>数据库密码已存入密钥环</source>
        <translation>The database password was stored in the keyring</translation>
    </message>
    <message>
        <source>没有可存入档案的记录，请先读取记录并处理数据</source>
        <translation>There are no records to store in the archive; read the records and process the data first</translation>
    </message>
    <message>
        <source>存入档案失败</source>
        <translation>Storing in the archive failed</translation>
    </message>
    <message>
        <source>记录未能存入档案，档案保持原样</source>
        <translation>The records could not be stored; the archive is unchanged</translation>
    </message>
    <message>
        <source>“%1”存入档案：新增%2条，已有%3条，时间无效%4条</source>
        <translation>&quot;%1&quot; stored in the archive: %2 new, %3 already there, %4 with an invalid time</translation>
    </message>
    <message>
        <source>档案：</source>
        <translation>Archive: </translation>
    </message>
    <message>
        <source>时间格式应为 2024-05-17 08:30 或 2024-05-17</source>
        <translation>Times must be written as 2024-05-17 08:30 or 2024-05-17</translation>
    </message>
    <message>
        <source>档案无法读取</source>
        <translation>The archive cannot be read</translation>
    </message>
    <message>
        <source>档案中没有“%1”的记录</source>
        <translation>The archive holds no records of &quot;%1&quot;</translation>
    </message>
    <message>
        <source>档案“%1” %2 至 %3</source>
        <translation>Archive &quot;%1&quot; %2 to %3</translation>
    </message>
    <message>
        <source>（其间测点类型有变化，按第一条记录的类型显示）</source>
        <translation> (the measurement type changed in this range; shown by the type of the first record)</translation>
    </message>
    <message>
        <source>清指针</source>
        <translation>Clear pointer</translation>
    </message>
    <message>
        <source>清条数</source>
        <translation>Clear count</translation>
    </message>
    <message>
        <source>档案：%1
记录仪：%2</source>
        <translation>Archive: %1
Recorder: %2</translation>
    </message>
    <message>
        <source>“%1”已取消，未发送</source>
        <translation>&quot;%1&quot; was cancelled and not sent</translation>
    </message>
    <message>
        <source>记录仪没有回答记录条数</source>
        <translation>The recorder did not answer with its record count</translation>
    </message>
    <message>
        <source>记录仪的第一条或最后一条记录读不出有效时间</source>
        <translation>The first or last record of the recorder has no valid time</translation>
    </message>
    <message>
        <source>“%1”未能记入审计记录：%2</source>
        <translation>&quot;%1&quot; could not be written to the audit trail: %2</translation>
    </message>
    <message>
        <source>通道设置无法读取，记录不按限值判断</source>
        <translation>The channel settings cannot be read; the records are not judged against limits</translation>
    </message>
    <message numerus="yes">
        <source>记录仪名称文件 %1 有%n行无法读取</source>
        <translation>
            <numerusform>The recorder names file %1 has %n line that cannot be read</numerusform>
            <numerusform>The recorder names file %1 has %n lines that cannot be read</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1：%n条</source>
        <translation>
            <numerusform>%1: %n record</numerusform>
            <numerusform>%1: %n records</numerusform>
        </translation>
    </message>
    <message>
        <source>无法确认记录仪中的记录是否都已存入档案：%1。
“%2”后这些记录将无法再读取，确定要%2吗？</source>
        <translation>It cannot be confirmed that all records of the recorder are in the archive: %1.
After &quot;%2&quot; these records can no longer be read. Do you really want to run &quot;%2&quot;?</translation>
    </message>
    <message numerus="yes">
        <source>记录仪中有%n条记录，其中%1条尚未存入档案。
“%2”后这些记录将无法再读取，确定要%2吗？</source>
        <translation>
            <numerusform>The recorder holds %n record; not yet in the archive: %1.
After &quot;%2&quot; these records can no longer be read. Do you really want to run &quot;%2&quot;?</numerusform>
            <numerusform>The recorder holds %n records; not yet in the archive: %1.
After &quot;%2&quot; these records can no longer be read. Do you really want to run &quot;%2&quot;?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>档案已保存记录仪中的全部%n条记录。
确定要%1吗？</source>
        <translation>
            <numerusform>The archive holds the recorder&apos;s %n record.
Do you really want to run &quot;%1&quot;?</numerusform>
            <numerusform>The archive holds all %n records of the recorder.
Do you really want to run &quot;%1&quot;?</numerusform>
        </translation>
    </message>
    <message>
        <source>档案中的记录仪无法列出：%1</source>
        <translation>The recorders in the archive cannot be listed: %1</translation>
    </message>
    <message>
        <source>%1（%2 至 %3）</source>
        <translation>%1 (%2 to %3)</translation>
    </message>
    <message>
        <source>%1（档案：%2）</source>
        <translation>%1 (archive: %2)</translation>
    </message>
    <message>
        <source>“%1”通道 %2 的通道设置已存入档案</source>
        <translation>The channel settings of “%1” channel %2 are stored in the archive</translation>
    </message>
    <message>
        <source>通道设置无法读取，记录不按限值判断：%1</source>
        <translation>The channel settings cannot be read; the records are not judged by limits: %1</translation>
    </message>
    <message>
        <source>时钟设置（UTC%1）未能记入记录仪登记：%2</source>
        <translation>The clock setting (UTC%1) could not be kept in the recorder register: %2</translation>
    </message>
    <message>
        <source>UTC%1</source>
        <translation>UTC%1</translation>
    </message>
    <message>
        <source>记录仪“%1”未能改名</source>
        <translation>Recorder &quot;%1&quot; could not be renamed</translation>
    </message>
    <message>
        <source>记录仪改名</source>
        <translation>Rename recorder</translation>
    </message>
    <message>
        <source>把登记的记录仪“%1”改名为“%2”吗？
它在档案中的记录、通道设置和时钟设置都将随新名称。</source>
        <translation>Rename the registered recorder &quot;%1&quot; to &quot;%2&quot;?
Its records, channel settings and clock settings in the archive will follow the new name.</translation>
    </message>
    <message>
        <source>档案中已有“%1”的记录：两个名称的记录将合并，同一时刻的记录只保留一条。</source>
        <translation>The archive already holds records of &quot;%1&quot;: the records of both names will be merged, one record per instant.</translation>
    </message>
    <message>
        <source>记录仪未改名，仍为“%1”</source>
        <translation>Recorder not renamed; it is still &quot;%1&quot;</translation>
    </message>
    <message>
        <source>记录仪“%1”已改名为“%2”：%3条记录随新名称</source>
        <translation>Recorder &quot;%1&quot; renamed to &quot;%2&quot;: %3 records follow the new name</translation>
    </message>
    <message>
        <source>“%1”已登记为另一台记录仪的名称，请换一个名称</source>
        <translation>&quot;%1&quot; is registered as the name of another recorder; choose another name</translation>
    </message>
    <message>
        <source>登记的记录仪无法读取：%1</source>
        <translation>The registered recorders cannot be read: %1</translation>
    </message>
    <message>
        <source>下载检查发现问题：%1
仍要把这些记录存入档案吗？</source>
        <translation>The download check found problems: %1
Store these records in the archive all the same?</translation>
    </message>
    <message>
        <source>选“否”则不存入，可检查后再用“存入档案”</source>
        <translation>With “No” nothing is stored; check the records, then use “Store in archive”</translation>
    </message>
    <message>
        <source>未存入档案：下载检查发现问题</source>
        <translation>Not stored in the archive: the download check found problems</translation>
    </message>
</context>
<context>
    <name>kt::ArchivePanel</name>
    <message>
        <source>档案</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>记录仪名称</source>
        <translation>Recorder name</translation>
    </message>
    <message>
        <source>保存名称</source>
        <translation>Save name</translation>
    </message>
    <message>
        <source>存入档案</source>
        <translation>Store in archive</translation>
    </message>
    <message>
        <source>每次处理数据后存入档案</source>
        <translation>Store in the archive after every processing</translation>
    </message>
    <message>
        <source>查看的记录仪</source>
        <translation>Recorder to view</translation>
    </message>
    <message>
        <source>查看起始时间</source>
        <translation>View from</translation>
    </message>
    <message>
        <source>查看结束时间</source>
        <translation>View to</translation>
    </message>
    <message>
        <source>记录仪</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>从</source>
        <translation>From</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>查看档案</source>
        <translation>View archive</translation>
    </message>
    <message>
        <source>档案状态</source>
        <translation>Archive state</translation>
    </message>
    <message>
        <source>数据库密码</source>
        <translation>Database password</translation>
    </message>
    <message>
        <source>保存密码</source>
        <translation>Save password</translation>
    </message>
    <message>
        <source>审计记录</source>
        <translation>Audit trail</translation>
    </message>
    <message>
        <source>选择档案中的记录仪</source>
        <translation>Choose an archived recorder</translation>
    </message>
    <message>
        <source>通道设置</source>
        <translation>Channel settings</translation>
    </message>
</context>
<context>
    <name>kt::ArchiveSettings</name>
    <message>
        <source>第%1行不是 &quot;名称&quot;,&quot;值&quot; 的形式</source>
        <translation>line %1 is not of the form &quot;name&quot;,&quot;value&quot;</translation>
    </message>
    <message>
        <source>未知的档案类型 &quot;%1&quot;（可用 sqlite 或 postgresql）</source>
        <translation>unknown archive type &quot;%1&quot; (use sqlite or postgresql)</translation>
    </message>
    <message>
        <source>端口 &quot;%1&quot; 不在 1 到 65535 之间</source>
        <translation>port &quot;%1&quot; is not between 1 and 65535</translation>
    </message>
    <message>
        <source>未知的设置项 &quot;%1&quot;</source>
        <translation>unknown setting &quot;%1&quot;</translation>
    </message>
    <message>
        <source>等待时间 &quot;%1&quot; 不在 1 到 3600 秒之间</source>
        <translation>lock wait &quot;%1&quot; is not between 1 and 3600 seconds</translation>
    </message>
</context>
<context>
    <name>kt::AuditDialog</name>
    <message>
        <source>审计记录</source>
        <translation>Audit trail</translation>
    </message>
    <message>
        <source>记录仪</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>User</translation>
    </message>
    <message>
        <source>事件</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>起始时间</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>End time</translation>
    </message>
    <message>
        <source>从</source>
        <translation>From</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>本地时间</source>
        <translation>Local time</translation>
    </message>
    <message>
        <source>原值</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>新值</source>
        <translation>After</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>审计记录状态</source>
        <translation>Audit trail state</translation>
    </message>
    <message>
        <source>核对摘要链</source>
        <translation>Check digest chain</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>时间格式应为 2026-12-31 08:30 或 2026-12-31</source>
        <translation>Times must be written as 2026-12-31 08:30 or 2026-12-31</translation>
    </message>
    <message>
        <source>审计记录无法读取：%1</source>
        <translation>The audit trail cannot be read: %1</translation>
    </message>
    <message>
        <source>导出审计记录</source>
        <translation>Export audit trail</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>未能导出到 %1：%2</source>
        <translation>Could not export to %1: %2</translation>
    </message>
    <message>
        <source>审计记录在第%1条断开：%2</source>
        <translation>Audit trail broken at entry %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>已导出%n条到 %1</source>
        <translation>
            <numerusform>%n entry exported to %1</numerusform>
            <numerusform>%n entries exported to %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>审计记录完整：%n条，摘要链无断开</source>
        <translation>
            <numerusform>Audit trail intact: %n entry, the digest chain unbroken</numerusform>
            <numerusform>Audit trail intact: %n entries, the digest chain unbroken</numerusform>
        </translation>
    </message>
    <message>
        <source>导出PDF</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <source>把列出的条目连同摘要链的核对结果写成 PDF 文件</source>
        <translation>Write the entries listed, with the check of the hash chain, as a PDF file</translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>如 %1</source>
        <translation>e.g. %1</translation>
    </message>
    <message>
        <source>全部条目：%1条</source>
        <translation>All entries: %1</translation>
    </message>
    <message>
        <source>%1条（%2）</source>
        <translation>%1 entries (%2)</translation>
    </message>
</context>
<context>
    <name>kt::AuditPdf</name>
    <message>
        <source>无法核对：%1</source>
        <translation>cannot be checked: %1</translation>
    </message>
    <message numerus="yes">
        <source>完整：%n 条，摘要链无断开</source>
        <translation>
            <numerusform>whole: %n entry, the hash chain is unbroken</numerusform>
            <numerusform>whole: %n entries, the hash chain is unbroken</numerusform>
        </translation>
    </message>
    <message>
        <source>在第 %1 条断开：%2</source>
        <translation>broken at entry %1: %2</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>时间（UTC）</source>
        <translation>Time (UTC)</translation>
    </message>
    <message>
        <source>本地时间</source>
        <translation>Local time</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>User</translation>
    </message>
    <message>
        <source>事件</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>记录仪</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>原值</source>
        <translation>Old value</translation>
    </message>
    <message>
        <source>新值</source>
        <translation>New value</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>档案：%1</source>
        <translation>Archive: %1</translation>
    </message>
    <message numerus="yes">
        <source>条目：%1；共 %n 条</source>
        <translation>
            <numerusform>Entries: %1; %n entry</numerusform>
            <numerusform>Entries: %1; %n entries</numerusform>
        </translation>
    </message>
    <message>
        <source>序号 %1 至 %2</source>
        <translation>Nos. %1 to %2</translation>
    </message>
    <message>
        <source>最后一条的摘要 SHA-256 %1</source>
        <translation>Hash of the last entry SHA-256 %1</translation>
    </message>
    <message>
        <source>摘要链（整个审计记录，生成时核对）：%1</source>
        <translation>Hash chain (the whole audit trail, checked when this was made): %1</translation>
    </message>
    <message>
        <source>生成：%1，%2</source>
        <translation>Made: %1, %2</translation>
    </message>
    <message>
        <source>摘要链未核对</source>
        <translation>hash chain not checked</translation>
    </message>
    <message>
        <source>摘要链完整</source>
        <translation>hash chain whole</translation>
    </message>
    <message>
        <source>摘要链在第 %1 条断开</source>
        <translation>hash chain broken at entry %1</translation>
    </message>
    <message>
        <source>第 %1 页 共 %2 页    %3 %4    审计记录 %5    %6</source>
        <translation>Page %1 of %2    %3 %4    Audit trail %5    %6</translation>
    </message>
    <message>
        <source>记录仪“%1”</source>
        <translation>recorder “%1”</translation>
    </message>
    <message>
        <source>用户“%1”</source>
        <translation>user “%1”</translation>
    </message>
    <message>
        <source>事件“%1”</source>
        <translation>event “%1”</translation>
    </message>
    <message>
        <source>%1 至 %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>%1 起</source>
        <translation>from %1</translation>
    </message>
    <message>
        <source>至 %1</source>
        <translation>up to %1</translation>
    </message>
    <message>
        <source>全部条目</source>
        <translation>all entries</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>审计记录 %1</source>
        <translation>Audit trail %1</translation>
    </message>
    <message>
        <source>无法开始写 PDF</source>
        <translation>The PDF could not be started</translation>
    </message>
    <message>
        <source>审计记录</source>
        <translation>Audit trail</translation>
    </message>
    <message>
        <source>没有条目</source>
        <translation>No entries</translation>
    </message>
    <message>
        <source>无法写完 PDF</source>
        <translation>The PDF could not be finished</translation>
    </message>
</context>
<context>
    <name>kt::AuditTrail</name>
    <message>
        <source>档案结构升级</source>
        <translation>Archive schema upgraded</translation>
    </message>
    <message>
        <source>写时钟</source>
        <translation>Clock written</translation>
    </message>
    <message>
        <source>写记录间隔</source>
        <translation>Interval written</translation>
    </message>
    <message>
        <source>清条数</source>
        <translation>Record count cleared</translation>
    </message>
    <message>
        <source>清指针</source>
        <translation>Pointer cleared</translation>
    </message>
    <message>
        <source>存入档案</source>
        <translation>Records stored</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>登录被拒绝</source>
        <translation>Login refused</translation>
    </message>
    <message>
        <source>生成报告</source>
        <translation>Report made</translation>
    </message>
    <message>
        <source>签署报告</source>
        <translation>Report signed</translation>
    </message>
    <message>
        <source>签署被拒绝</source>
        <translation>Signing refused</translation>
    </message>
    <message>
        <source>通道设置</source>
        <translation>Channel settings</translation>
    </message>
    <message>
        <source>重新下载全部记录</source>
        <translation>All records downloaded again</translation>
    </message>
    <message>
        <source>第%1条的序号不在第%2条之后</source>
        <translation>entry %1 is not numbered after entry %2</translation>
    </message>
    <message>
        <source>第%1条</source>
        <translation>entry %1</translation>
    </message>
    <message>
        <source>第%1至%2条</source>
        <translation>entries %1 to %2</translation>
    </message>
    <message>
        <source>第%1条之前的%2已不在档案中</source>
        <translation>%2 before entry %1 are no longer in the archive</translation>
    </message>
    <message>
        <source>第%1条记下的前一条摘要与第%2条不符</source>
        <translation>the previous digest entry %1 holds does not match entry %2</translation>
    </message>
    <message>
        <source>第%1条的内容与它的摘要不符（条目已被改动）</source>
        <translation>the content of entry %1 does not match its digest (the entry was changed)</translation>
    </message>
    <message>
        <source>记录仪改名</source>
        <translation>Recorder renamed</translation>
    </message>
    <message>
        <source>报警</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>报警解除</source>
        <translation>Alarm cleared</translation>
    </message>
</context>
<context>
    <name>kt::CliArguments</name>
    <message>
        <source>记录条数、指针、页数、记录间隔、记录仪时钟及其与本机的偏差</source>
        <translation>record count, pointer, pages, recording interval, the recorder&apos;s clock and its offset from this computer</translation>
    </message>
    <message>
        <source>读取全部记录，解码，检查，存入档案，写出 CSV、EXCEL 数据表和原始数据</source>
        <translation>read all records, decode, check, store in the archive, write CSV, Excel workbook and raw data</translation>
    </message>
    <message>
        <source>读记录仪时钟；--sync 在偏差超过 --max-offset 秒时按本机时间校准</source>
        <translation>read the recorder&apos;s clock; --sync sets it to this computer&apos;s time when it is more than --max-offset seconds off</translation>
    </message>
    <message>
        <source>实时采集，每次读数一行</source>
        <translation>live readings, one line per reading</translation>
    </message>
    <message>
        <source>把档案中一台记录仪一段时间的记录写入 CSV 文件（不用串口）</source>
        <translation>write a recorder&apos;s records of a time range from the archive to a CSV file (no serial port)</translation>
    </message>
    <message>
        <source>串口：设备路径（/dev/ttyUSB0）或 COMn（经 ports.set 对应设备）。默认取 comm.set。</source>
        <translation>Serial port: a device path (/dev/ttyUSB0) or COMn (mapped to a device by ports.set). Default from comm.set.</translation>
    </message>
    <message>
        <source>设备地址（站号）1-250。默认取 ModSet.set。</source>
        <translation>Station address 1-250. Default from ModSet.set.</translation>
    </message>
    <message>
        <source>程序目录，其中的 comm.set、ModSet.set、ports.set 给出默认值，page.txt 也写在这里。默认与 kt3650 相同：kt3650ctl 所在目录，安装后为用户数据目录 ~/.local/share/kt3650。</source>
        <translation>Program folder, whose comm.set, ModSet.set and ports.set give the defaults and where page.txt is written. Default as for kt3650: the folder that holds kt3650ctl, or once installed the user&apos;s data folder ~/.local/share/kt3650.</translation>
    </message>
    <message>
        <source>以 JSON 输出（live 为每行一个 JSON 对象）。</source>
        <translation>Output JSON (live: one JSON object per line).</translation>
    </message>
    <message>
        <source>在标准错误上输出 kt.* 日志的详细信息。</source>
        <translation>Print the details of the kt.* logs on standard error.</translation>
    </message>
    <message>
        <source>输出的语言：zh 或 en。默认按 LC_ALL、LC_MESSAGES、LANG：英文环境为 en，否则 zh。</source>
        <translation>Output language: zh or en. Default from LC_ALL, LC_MESSAGES, LANG: en for an English environment, zh otherwise.</translation>
    </message>
    <message>
        <source>SQLite 档案文件（不存在时新建）。</source>
        <translation>SQLite archive file (created when missing).</translation>
    </message>
    <message>
        <source>使用程序目录中 archive.set 指定的档案（PostgreSQL 或 archive.sqlite）。</source>
        <translation>Use the archive that the program folder&apos;s archive.set names (PostgreSQL or archive.sqlite).</translation>
    </message>
    <message>
        <source>把记录写入该 CSV 文件（UTF-8）；- 为标准输出，结果行则写到标准错误。</source>
        <translation>Write the records to this CSV file (UTF-8); - for standard output, the result lines then go to standard error.</translation>
    </message>
    <message>
        <source>偏差超过 --max-offset 时，把本机时间写入记录仪并读回核对。</source>
        <translation>When the offset exceeds --max-offset, write this computer&apos;s time to the recorder and read it back.</translation>
    </message>
    <message>
        <source>允许的偏差（秒），默认 2。</source>
        <translation>Offset allowed (seconds), default 2.</translation>
    </message>
    <message>
        <source>读数次数，默认 0：直到 Ctrl+C 或 SIGTERM。</source>
        <translation>Number of readings, default 0: until Ctrl+C or SIGTERM.</translation>
    </message>
    <message>
        <source>两次读数开始之间的毫秒数，默认 1000。</source>
        <translation>Milliseconds between the starts of two readings, default 1000.</translation>
    </message>
    <message>
        <source>存入档案时记录仪的名称；默认取 recorders.set 中该串口和站号的名称，或“COM1-2号站”。</source>
        <translation>The recorder&apos;s name in the archive; default the name of the port and station in recorders.set, or &quot;COM1-2号站&quot;.</translation>
    </message>
    <message>
        <source>把解码后的记录写入该 EXCEL 数据表（与“处理并导出EXCEL”相同）。</source>
        <translation>Write the decoded records to this Excel workbook (as &quot;Process and export to Excel&quot; does).</translation>
    </message>
    <message>
        <source>把原始数据文本（与“数据源”区相同）写入该文件；- 为标准输出。</source>
        <translation>Write the raw data text (as in the &quot;Raw data&quot; area) to this file; - for standard output.</translation>
    </message>
    <message>
        <source>记录仪的名称（与存入档案时相同，如“COM1-2号站”）。</source>
        <translation>The recorder&apos;s name (as stored in the archive, for example &quot;COM1-2号站&quot;).</translation>
    </message>
    <message>
        <source>起始时间（记录仪时间）：yyyy-MM-dd 或 &quot;yyyy-MM-dd HH:mm:ss&quot;；默认最早。</source>
        <translation>Start time (recorder time): yyyy-MM-dd or &quot;yyyy-MM-dd HH:mm:ss&quot;; default the earliest.</translation>
    </message>
    <message>
        <source>结束时间，含；只给日期时到当天结束；默认最晚。</source>
        <translation>End time, included; a date alone runs to the end of that day; default the latest.</translation>
    </message>
    <message>
        <source>KT3650 温湿度记录仪命令行工具：无人值守的下载、校时和实时采集。

子命令：
</source>
        <translation>Command-line tool of the KT3650 temperature and humidity recorder: unattended downloads, clock setting and live readings.

Subcommands:
</translation>
    </message>
    <message>
        <source>--%1 “%2”应为%3到%4的整数</source>
        <translation>--%1 &quot;%2&quot; must be a whole number from %3 to %4</translation>
    </message>
    <message>
        <source>未知的子命令“%1”</source>
        <translation>unknown subcommand &quot;%1&quot;</translation>
    </message>
    <message>
        <source>多余的参数“%1”</source>
        <translation>unexpected argument &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1（%2 不接受此选项）</source>
        <translation>%1 (%2 does not take this option)</translation>
    </message>
    <message>
        <source>--lang “%1”应为 zh 或 en</source>
        <translation>--lang &quot;%1&quot; must be zh or en</translation>
    </message>
    <message>
        <source>--port 需要设备路径或 COMn</source>
        <translation>--port needs a device path or COMn</translation>
    </message>
    <message>
        <source>--archive 和 --archive-set 只能选一个</source>
        <translation>choose either --archive or --archive-set</translation>
    </message>
    <message>
        <source>--recorder 需要记录仪的名称</source>
        <translation>--recorder needs the recorder&apos;s name</translation>
    </message>
    <message>
        <source>export 需要 --csv FILE</source>
        <translation>export needs --csv FILE</translation>
    </message>
    <message>
        <source>--%1 “%2”应为 yyyy-MM-dd 或 &quot;yyyy-MM-dd HH:mm:ss&quot;</source>
        <translation>--%1 &quot;%2&quot; must be yyyy-MM-dd or &quot;yyyy-MM-dd HH:mm:ss&quot;</translation>
    </message>
    <message>
        <source>--from 晚于 --to</source>
        <translation>--from is later than --to</translation>
    </message>
    <message>
        <source>--csv 和 --raw 不能都写到标准输出（-）</source>
        <translation>--csv and --raw cannot both write to standard output (-)</translation>
    </message>
    <message>
        <source>--xlsx 需要文件名：EXCEL数据表不能写到标准输出</source>
        <translation>--xlsx needs a file name: an Excel workbook cannot go to standard output</translation>
    </message>
    <message>
        <source>按通道设置判断档案中一段时间的记录：统计、超限、MKT、每日数据、露点（不用串口）</source>
        <translation>judge the records of a time range in the archive by the channel settings: statistics, excursions, MKT, daily figures, dew point (no serial port)</translation>
    </message>
    <message>
        <source>设置或列出一个通道的测点、限值、报警和校准（不用串口）</source>
        <translation>set or list a channel&apos;s location, limits, alarm and calibration (no serial port)</translation>
    </message>
    <message>
        <source>有通道报警时以退出码 6 结束。</source>
        <translation>End with exit code 6 when a channel is in alarm.</translation>
    </message>
    <message>
        <source>平均动力学温度的 ΔH/R（K），默认 10000。</source>
        <translation>ΔH/R of the mean kinetic temperature (K), default 10000.</translation>
    </message>
    <message>
        <source>下载后按档案中的通道设置判断记录（超限、报警、MKT）。</source>
        <translation>After the download, judge the records by the archive&apos;s channel settings (excursions, alarms, MKT).</translation>
    </message>
    <message>
        <source>通道：1 或 2。</source>
        <translation>Channel: 1 or 2.</translation>
    </message>
    <message>
        <source>测点位置，如“冷库 2 号 上层”。</source>
        <translation>Location of the sensor, for example &quot;Cold store 2, top shelf&quot;.</translation>
    </message>
    <message>
        <source>下限；none 取消。</source>
        <translation>Low limit; none removes it.</translation>
    </message>
    <message>
        <source>上限；none 取消。</source>
        <translation>High limit; none removes it.</translation>
    </message>
    <message>
        <source>报警延时（分钟）。</source>
        <translation>Alarm delay (minutes).</translation>
    </message>
    <message>
        <source>累计报警：超限时间合计达到延时即报警。</source>
        <translation>Cumulative alarm: raised when the time outside the limits adds up to the delay.</translation>
    </message>
    <message>
        <source>单次报警：一次超限持续达到延时才报警。</source>
        <translation>Single alarm: raised only when one excursion lasts as long as the delay.</translation>
    </message>
    <message>
        <source>校准偏移量，加在读数上。</source>
        <translation>Calibration offset, added to the readings.</translation>
    </message>
    <message>
        <source>校准增益，读数先乘以它（默认 1）。</source>
        <translation>Calibration gain, the readings are multiplied by it first (default 1).</translation>
    </message>
    <message>
        <source>校准证书编号。</source>
        <translation>Calibration certificate number.</translation>
    </message>
    <message>
        <source>校准日期 yyyy-MM-dd。</source>
        <translation>Calibration date yyyy-MM-dd.</translation>
    </message>
    <message>
        <source>校准到期日 yyyy-MM-dd。</source>
        <translation>Calibration due date yyyy-MM-dd.</translation>
    </message>
    <message>
        <source>从该记录仪时间起生效；不给时对全部记录生效。</source>
        <translation>In force from this recorder time; without it, for all records.</translation>
    </message>
    <message>
        <source>--%1 “%2”应为数值或 none</source>
        <translation>--%1 &quot;%2&quot; must be a number or none</translation>
    </message>
    <message>
        <source>--%1 “%2”应为数值</source>
        <translation>--%1 &quot;%2&quot; must be a number</translation>
    </message>
    <message>
        <source>profile 需要 --channel 1 或 2</source>
        <translation>profile needs --channel 1 or 2</translation>
    </message>
    <message>
        <source>--low 大于 --high</source>
        <translation>--low is greater than --high</translation>
    </message>
    <message>
        <source>--cumulative 和 --single 只能选一个</source>
        <translation>choose either --cumulative or --single</translation>
    </message>
    <message>
        <source>--gain 应大于 0</source>
        <translation>--gain must be greater than 0</translation>
    </message>
    <message>
        <source>--%1 “%2”应为 yyyy-MM-dd</source>
        <translation>--%1 &quot;%2&quot; must be yyyy-MM-dd</translation>
    </message>
    <message>
        <source>--valid-from “%1”应为 yyyy-MM-dd 或 &quot;yyyy-MM-dd HH:mm:ss&quot;</source>
        <translation>--valid-from &quot;%1&quot; must be yyyy-MM-dd or &quot;yyyy-MM-dd HH:mm:ss&quot;</translation>
    </message>
    <message>
        <source>--fail-on-alarm 需要 --analyse</source>
        <translation>--fail-on-alarm needs --analyse</translation>
    </message>
    <message>
        <source>%1 需要 --archive FILE 或 --archive-set</source>
        <translation>%1 needs --archive FILE or --archive-set</translation>
    </message>
    <message>
        <source>%1 需要 --recorder NAME</source>
        <translation>%1 needs --recorder NAME</translation>
    </message>
    <message>
        <source>波特率：串口的标准速率（如 9600、19200、38400、115200）。默认取 comm.set。</source>
        <translation>Baud rate: a standard serial speed (such as 9600, 19200, 38400, 115200). Default from comm.set.</translation>
    </message>
    <message>
        <source>--baud “%1”不是串口的标准速率（如 9600、19200、38400、115200）</source>
        <translation>--baud &quot;%1&quot; is not a standard serial speed (such as 9600, 19200, 38400, 115200)</translation>
    </message>
    <message>
        <source>列出档案的审计记录；--verify 核对其摘要链（不用串口）</source>
        <translation>list the archive&apos;s audit trail; --verify checks its digest chain (no serial port)</translation>
    </message>
    <message>
        <source>使用程序目录中 archive.set 指定的档案（默认）。</source>
        <translation>Use the archive that the program folder&apos;s archive.set names (default).</translation>
    </message>
    <message>
        <source>只列出该记录仪的条目。</source>
        <translation>List only the entries of this recorder.</translation>
    </message>
    <message>
        <source>只列出该用户的条目。</source>
        <translation>List only the entries of this user.</translation>
    </message>
    <message>
        <source>只列出该类事件（如 clock.write、records.store、login）。</source>
        <translation>List only events of this kind (such as clock.write, records.store, login).</translation>
    </message>
    <message>
        <source>起始时间（UTC）：yyyy-MM-dd 或 &quot;yyyy-MM-dd HH:mm:ss&quot;。</source>
        <translation>Start time (UTC): yyyy-MM-dd or &quot;yyyy-MM-dd HH:mm:ss&quot;.</translation>
    </message>
    <message>
        <source>结束时间（UTC），含；只给日期时到当天结束。</source>
        <translation>End time (UTC), included; a date alone runs to the end of that day.</translation>
    </message>
    <message>
        <source>核对全部条目的摘要链：完整时退出码 0，断开时 7 并指出第一条断开的条目。</source>
        <translation>Check the digest chain of all entries: exit code 0 when intact, 7 when broken, naming the first broken entry.</translation>
    </message>
    <message>
        <source>
“kt3650ctl 子命令 --help”列出该子命令的选项。
退出码：0 成功，1 其他失败，2 用法错误，3 串口无法打开，4 记录仪无应答，5 下载未通过检查，6 有通道报警（--fail-on-alarm），7 审计记录或报告的记录被改动。</source>
        <translation>
&quot;kt3650ctl SUBCOMMAND --help&quot; lists the options of that subcommand.
Exit codes: 0 success, 1 other failure, 2 usage error, 3 serial port cannot be opened, 4 no answer from the recorder, 5 download failed its check, 6 a channel in alarm (--fail-on-alarm), 7 the audit trail or the records of a report were altered.</translation>
    </message>
    <message>
        <source>扫描站号：列出线路上应答的记录仪；--add 把它们登记到档案</source>
        <translation>scan the stations: list the recorders that answer on the line; --add registers them in the archive</translation>
    </message>
    <message>
        <source>依次下载档案中登记的全部记录仪（不同串口的同时进行），每台一行结果。</source>
        <translation>Download every recorder registered in the archive in turn (those on different ports at the same time), one result line each.</translation>
    </message>
    <message>
        <source>第一个站号，默认 1。</source>
        <translation>First station, default 1.</translation>
    </message>
    <message>
        <source>最后一个站号，默认 247。</source>
        <translation>Last station, default 247.</translation>
    </message>
    <message>
        <source>把应答的记录仪登记到档案（--archive 或 --archive-set）。</source>
        <translation>Register the recorders that answer in the archive (--archive or --archive-set).</translation>
    </message>
    <message>
        <source>--from 大于 --to</source>
        <translation>--from is greater than --to</translation>
    </message>
    <message>
        <source>--add 需要 --archive FILE 或 --archive-set</source>
        <translation>--add needs --archive FILE or --archive-set</translation>
    </message>
    <message>
        <source>--types “%1”应为两个测量类型代码，如 1,2</source>
        <translation>--types &quot;%1&quot; must be two measurement type codes, such as 1,2</translation>
    </message>
    <message>
        <source>--all 不与 --%1 同用：登记给出每台记录仪的串口和站号</source>
        <translation>--all does not go with --%1: the registration gives each recorder its port and station</translation>
    </message>
    <message>
        <source>--all 需要 --archive FILE 或 --archive-set</source>
        <translation>--all needs --archive FILE or --archive-set</translation>
    </message>
    <message>
        <source>把档案中一段时间的记录及其判断写成 PDF 报告（不用串口）</source>
        <translation>write a PDF report of a time range of the archive&apos;s records and how they were judged (no serial port)</translation>
    </message>
    <message>
        <source>把报告写入该 PDF 文件。</source>
        <translation>Write the report to this PDF file.</translation>
    </message>
    <message>
        <source>report 需要 --pdf FILE（不能写到标准输出）</source>
        <translation>report needs --pdf FILE (it cannot be written to standard output)</translation>
    </message>
    <message>
        <source>在报告最后附上全部读数。</source>
        <translation>Append every reading to the report.</translation>
    </message>
    <message>
        <source>两个通道的测量类型代码，如 1,2；默认取 ModSet.set（给出 --station 时也是）。</source>
        <translation>The measurement type codes of the two channels, such as 1,2; default from ModSet.set (also when --station is given).</translation>
    </message>
    <message>
        <source>以账户签署档案中的一份报告（编写、审核或批准），每次签署都要输入密码（不用串口）</source>
        <translation>Signs a report of the archive as an account (编写, 审核 or 批准); each signing asks for the password (no serial port)</translation>
    </message>
    <message>
        <source>校准时把“写时钟”记入该 SQLite 档案的审计记录。</source>
        <translation>When the clock is set, record the clock write in the audit trail of this SQLite archive.</translation>
    </message>
    <message>
        <source>校准时把“写时钟”记入 archive.set 指定档案的审计记录。</source>
        <translation>When the clock is set, record the clock write in the audit trail of the archive archive.set names.</translation>
    </message>
    <message>
        <source>审计记录中记录仪的名称；默认取 recorders.set 中该串口和站号的名称。</source>
        <translation>The recorder&apos;s name in the audit trail; by default the name recorders.set gives the port and station.</translation>
    </message>
    <message>
        <source>再次生成档案中的这份报告（报告编号），连同它的签名；不用 --recorder。</source>
        <translation>Make this kept report (its report ID) again, with its signatures; without --recorder.</translation>
    </message>
    <message>
        <source>要签署的报告编号。</source>
        <translation>The ID of the report to sign.</translation>
    </message>
    <message>
        <source>签署的账户（login.set 中的用户名）；密码从终端（不回显）或标准输入读取。</source>
        <translation>The signing account (a user name of login.set); the password is read from the terminal (not echoed) or standard input.</translation>
    </message>
    <message>
        <source>更改的原因，记入审计记录。</source>
        <translation>The reason for the change, kept in the audit trail.</translation>
    </message>
    <message>
        <source>info、download、clock、live、export、analyse、report、profile、audit、scan、sign 或 verify-report</source>
        <translation>info, download, clock, live, export, analyse, report, profile, audit, scan, sign or verify-report</translation>
    </message>
    <message>
        <source>verify-report 需要 PDF 文件</source>
        <translation>verify-report needs a PDF file</translation>
    </message>
    <message>
        <source>sign 需要 --report ID</source>
        <translation>sign needs --report ID</translation>
    </message>
    <message>
        <source>--meaning 应为 %1</source>
        <translation>--meaning must be %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>sign 需要 --user NAME</source>
        <translation>sign needs --user NAME</translation>
    </message>
    <message>
        <source>--report 不与 --recorder、--from、--to 同用：报告已定下它的记录</source>
        <translation>--report does not go with --recorder, --from or --to: the report fixes its records</translation>
    </message>
    <message>
        <source>把列出的条目写入该 PDF 文件，连同整个摘要链的核对结果；摘要链断开时仍写入，退出码 7。</source>
        <translation>Write the entries listed to this PDF file, with the check of the whole hash chain; a broken chain is still written, with exit status 7.</translation>
    </message>
    <message>
        <source>--pdf 需要文件名（不能写到标准输出）</source>
        <translation>--pdf needs a file name (it cannot write to standard output)</translation>
    </message>
    <message>
        <source>--pdf 不与 --verify 同用：PDF 中已有摘要链的核对结果</source>
        <translation>--pdf does not go with --verify: the PDF holds the check of the hash chain</translation>
    </message>
    <message>
        <source>每个站号等待应答的毫秒数（1 到 %1），默认为请求和应答在此波特率下的线路时间加 %2 毫秒；比这更慢应答的记录仪不会被找到。</source>
        <translation>Milliseconds to wait for each station (1 to %1); by default the line time of the request and reply at this baud rate plus %2 ms. A recorder that answers more slowly is not found.</translation>
    </message>
    <message>
        <source>采集服务 kt3650d 及其记录仪的状态：联系、当前值、存储占用、时钟偏差、下载（不用串口）</source>
        <translation>State of the collector service kt3650d and its recorders: contact, current values, memory fill, clock offset, downloads (no serial port)</translation>
    </message>
    <message>
        <source>签名的含义：编写、审核或批准（也可写 Prepared、Reviewed 或 Approved）。</source>
        <translation>What the signature means: 编写, 审核 or 批准 (or Prepared, Reviewed or Approved).</translation>
    </message>
    <message>
        <source>签名上的姓名总是 fullnames.set 中该账户的姓名；给出时须与之相同。</source>
        <translation>The name on a signature is always the account&apos;s name in fullnames.set; when given, it must be that one.</translation>
    </message>
    <message>
        <source>所签的报告 PDF 文件（须是档案给出的那份）；默认为档案最后给出的一份。</source>
        <translation>The report PDF signed (it must be one the archive gave out); by default the last one it gave out.</translation>
    </message>
    <message>
        <source>核对 PDF 报告：是否档案给出的文件、记录和通道设置是否未改、签名是否相符；都是时退出码 0，否则 7（不用串口）</source>
        <translation>Check a PDF report: whether it is the file the archive gave out, whether the records and channel settings are unchanged, whether the signatures agree; exit code 0 when all hold, else 7 (no serial port)</translation>
    </message>
    <message>
        <source>&lt;子命令&gt; [选项]</source>
        <translation>&lt;subcommand&gt; [options]</translation>
    </message>
    <message>
        <source>--mkt-dh-r 应在 %1 到 %2 K 之间</source>
        <translation>--mkt-dh-r must lie between %1 and %2 K</translation>
    </message>
    <message>
        <source>记录仪的新名称。</source>
        <translation>The recorder&apos;s new name.</translation>
    </message>
    <message>
        <source>新名称已有记录时合并两个名称：同一时刻的记录只留一条。</source>
        <translation>Merge the two names when the new one already holds records: one record is kept for each instant.</translation>
    </message>
    <message>
        <source>改名的原因，记入审计记录。</source>
        <translation>Why it is renamed, for the audit trail.</translation>
    </message>
    <message>
        <source>rename 需要 --archive FILE 或 --archive-set</source>
        <translation>rename needs --archive FILE or --archive-set</translation>
    </message>
    <message>
        <source>rename 需要 --recorder NAME 和 --name NAME</source>
        <translation>rename needs --recorder NAME and --name NAME</translation>
    </message>
    <message>
        <source>给档案中的记录仪改名，记录、通道设置和登记随之改名；--merge 合并两个名称（不用串口）</source>
        <translation>Rename a recorder in the archive, its records, channel settings and register entry with it; --merge merges two names (no serial port)</translation>
    </message>
    <message>
        <source>采集服务发出的报警及其状态、确认和通知（不用串口）</source>
        <translation>The collector&apos;s alarms with their state, acknowledgement and deliveries (no serial port)</translation>
    </message>
    <message>
        <source>只列出未关闭的报警（未解除或未确认）。</source>
        <translation>List only the alarms not closed (not cleared or not acknowledged).</translation>
    </message>
    <message>
        <source>缺少子命令（info、download、clock、live、export、analyse、report、profile、audit、scan、sign、verify-report、status、rename、alarms）</source>
        <translation>Missing subcommand (info, download, clock, live, export, analyse, report, profile, audit, scan, sign, verify-report, status, rename, alarms)</translation>
    </message>
</context>
<context>
    <name>kt::Coverage</name>
    <message>
        <source>%1 分钟</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 小时</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 天</source>
        <translation>%1 days</translation>
    </message>
    <message>
        <source>记录覆盖 %1，共 %2</source>
        <translation>records cover %1 of %2</translation>
    </message>
    <message>
        <source>%1 至 %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>缺 0 段</source>
        <translation>0 stretches missing</translation>
    </message>
    <message>
        <source>缺 %1 段：%2</source>
        <translation>%1 stretches missing: %2</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>kt::DecodingCommands</name>
    <message>
        <source>系统提示</source>
        <translation>System message</translation>
    </message>
    <message>
        <source>数据源为空，请先读取记录仪数据!</source>
        <translation>The raw data is empty; read the recorder&apos;s data first!</translation>
    </message>
    <message>
        <source>数据处理进行中，“%1”未执行</source>
        <translation>Data processing is in progress; &quot;%1&quot; was not run</translation>
    </message>
    <message>
        <source>正在处理</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>共%1条</source>
        <translation>of %1</translation>
    </message>
    <message>
        <source>处理数据</source>
        <translation>Process data</translation>
    </message>
    <message>
        <source>处理并导出EXCEL</source>
        <translation>Process and export to Excel</translation>
    </message>
    <message>
        <source>EXCEL已打开</source>
        <translation>Excel is open</translation>
    </message>
    <message>
        <source>目录不存在</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>无法创建数据目录</source>
        <translation>Cannot create the data folder </translation>
    </message>
    <message>
        <source>，EXCEL数据表未生成</source>
        <translation>; the Excel workbook was not written</translation>
    </message>
    <message>
        <source>EXCEL数据表未能生成，文件位置为</source>
        <translation>The Excel workbook could not be written. Its location: </translation>
    </message>
    <message>
        <source>EXCEL数据表已成功生成，文件所在位置为</source>
        <translation>The Excel workbook was written. Its location: </translation>
    </message>
</context>
<context>
    <name>kt::DeviceClock</name>
    <message>
        <source>秒</source>
        <translation>second</translation>
    </message>
    <message>
        <source>分</source>
        <translation>minute</translation>
    </message>
    <message>
        <source>时</source>
        <translation>hour</translation>
    </message>
    <message>
        <source>星期</source>
        <translation>Weekday</translation>
    </message>
    <message>
        <source>日</source>
        <translation>day</translation>
    </message>
    <message>
        <source>月</source>
        <translation>month</translation>
    </message>
    <message>
        <source>年</source>
        <translation>year</translation>
    </message>
    <message>
        <source>仪器与电脑时间一致</source>
        <translation>The recorder&apos;s clock agrees with this computer&apos;s</translation>
    </message>
    <message>
        <source>天</source>
        <translation>d</translation>
    </message>
    <message>
        <source>小时</source>
        <translation>h</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>仪器比电脑%1 %2</source>
        <translation>The recorder&apos;s clock is %1 by %2</translation>
    </message>
    <message>
        <source>慢</source>
        <translation>behind</translation>
    </message>
    <message>
        <source>快</source>
        <translation>ahead</translation>
    </message>
    <message>
        <source>读时钟</source>
        <translation>Read clock</translation>
    </message>
    <message>
        <source>仪器时钟不是有效的日期时间</source>
        <translation>The recorder&apos;s clock is not a valid date and time</translation>
    </message>
    <message>
        <source>时钟未写入：%1应为一到两位数字。</source>
        <translation>The clock was not written: %1 must be one or two digits.</translation>
    </message>
    <message>
        <source>星期由“读时钟”或“当前时间”填写，请先执行其中之一。</source>
        <translation>The weekday is filled in by &quot;Read clock&quot; or &quot;Current time&quot;; run one of them first.</translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation>System message</translation>
    </message>
    <message>
        <source>写时钟</source>
        <translation>Write clock</translation>
    </message>
    <message>
        <source>同步时钟</source>
        <translation>Sync clock</translation>
    </message>
    <message>
        <source>仪器时钟与电脑相差超过 1 分钟或无效：可按“同步时钟”按本机时间校准</source>
        <translation>The recorder clock is more than a minute off this computer, or not valid: “Sync clock” sets it to this computer’s time</translation>
    </message>
</context>
<context>
    <name>kt::DownloadCheck</name>
    <message>
        <source>时间不是日期：%1“%2”</source>
        <translation>Time is not a date: %1&quot;%2&quot;</translation>
    </message>
    <message>
        <source>缺值：%1只有 %2 个值，应有 %3 个</source>
        <translation>Missing values: %1has only %2 values instead of %3</translation>
    </message>
    <message>
        <source>第 %1 条 </source>
        <translation>record %1 </translation>
    </message>
    <message>
        <source>时间重复：%1%2</source>
        <translation>Repeated time: %1%2</translation>
    </message>
    <message>
        <source>时间倒退：%1%2 早于前一条 %3</source>
        <translation>Time goes back: %1%2 is earlier than the record before, %3</translation>
    </message>
    <message>
        <source>缺记录：%1 至 %2 之间，约缺 %3 条</source>
        <translation>Missing records: between %1 and %2, about %3 missing</translation>
    </message>
    <message>
        <source>，无有效时间</source>
        <translation>, no valid time</translation>
    </message>
    <message>
        <source>，%1 至 %2</source>
        <translation>, %1 to %2</translation>
    </message>
    <message>
        <source>，间隔 %1 秒%2</source>
        <translation>, interval %1 s%2</translation>
    </message>
    <message>
        <source>（按记录推定，“时间间隔”%1 秒与记录不符）</source>
        <translation> (from the records; the &quot;Interval&quot; of %1 s does not match them)</translation>
    </message>
    <message>
        <source>（按记录推定）</source>
        <translation> (from the records)</translation>
    </message>
    <message>
        <source>，缺 %1 段，重复 %2</source>
        <translation>, %1 gaps, %2 repeated</translation>
    </message>
    <message>
        <source>，非日期 %1 条</source>
        <translation>, %1 not dates</translation>
    </message>
    <message>
        <source>，缺值 %1 条</source>
        <translation>, %1 with missing values</translation>
    </message>
    <message>
        <source>，“条数”为 %1</source>
        <translation>, &quot;Records&quot; is %1</translation>
    </message>
    <message numerus="yes">
        <source>%n 条</source>
        <translation>
            <numerusform>%n record</numerusform>
            <numerusform>%n records</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>，时间倒退 %n 处</source>
        <translation>
            <numerusform>, time goes back once</numerusform>
            <numerusform>, time goes back %n times</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>解码 %n 条，“条数”为 %1 条</source>
        <translation>
            <numerusform>%n record decoded, &quot;Records&quot; is %1</numerusform>
            <numerusform>%n records decoded, &quot;Records&quot; is %1</numerusform>
        </translation>
    </message>
    <message>
        <source>时钟改为 UTC%1：%2%3 接在 %4 之后</source>
        <translation>Clock set to UTC%1: %2%3 follows %4</translation>
    </message>
    <message numerus="yes">
        <source>，时钟改动 %n 处</source>
        <translation>
            <numerusform>, clock set once</numerusform>
            <numerusform>, clock set %n times</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kt::FastDownload</name>
    <message>
        <source>快速读取全部记录</source>
        <translation>Fast read of all records</translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation>System message</translation>
    </message>
    <message>
        <source>无应答</source>
        <translation>no reply</translation>
    </message>
    <message>
        <source>应答不完整</source>
        <translation>incomplete reply</translation>
    </message>
    <message>
        <source>校验错误</source>
        <translation>checksum error</translation>
    </message>
    <message>
        <source>异常应答</source>
        <translation>exception reply</translation>
    </message>
    <message>
        <source>应答不符</source>
        <translation>mismatched reply</translation>
    </message>
    <message>
        <source>第%1块（地址%2到%3）</source>
        <translation>block %1 (address %2 to %3)</translation>
    </message>
    <message>
        <source>%1无法使用（%2），按默认值读取：每块100个寄存器，失败即停止</source>
        <translation>%1 cannot be used (%2); reading with the defaults: 100 registers a block, stop at the first failure</translation>
    </message>
    <message>
        <source>应为“寄存器数,0或1”</source>
        <translation>it must be &quot;registers,0 or 1&quot;</translation>
    </message>
    <message>
        <source>串口未打开，“%1”未执行</source>
        <translation>The serial port is not open; &quot;%1&quot; was not run</translation>
    </message>
    <message>
        <source>“指针”的内容“%1”不是数字，“%2”未执行</source>
        <translation>The &quot;Pointer&quot; &quot;%1&quot; is not a number; &quot;%2&quot; was not run</translation>
    </message>
    <message>
        <source>指针%1超出16位地址：地址65536起的记录无法读取。将读取%2块（地址0到%3）。</source>
        <translation>Pointer %1 is beyond 16-bit addresses: records from address 65536 on cannot be read. %2 blocks will be read (address 0 to %3).</translation>
    </message>
    <message>
        <source>读取已停止：%1</source>
        <translation>Reading stopped: %1</translation>
    </message>
    <message>
        <source>%1读取失败（%2，已重试%3次），读取停止。%4</source>
        <translation>Reading %1 failed (%2, retried %3 times); reading stopped. %4</translation>
    </message>
    <message>
        <source>读取失败：%1</source>
        <translation>Reading failed: %1</translation>
    </message>
    <message>
        <source>串口已断开，%1未读取，读取停止。%2</source>
        <translation>The serial port was disconnected; %1 was not read and reading stopped. %2</translation>
    </message>
    <message>
        <source>读取中断：串口已断开</source>
        <translation>Reading interrupted: the serial port was disconnected</translation>
    </message>
    <message>
        <source>读取停止：%1未发送</source>
        <translation>Reading stopped: %1 was not sent</translation>
    </message>
    <message>
        <source>读取完成：%1 块，%2 字节，%3 秒，重试 %4 次</source>
        <translation>Reading done: %1 blocks, %2 bytes, %3 s, %4 retries</translation>
    </message>
    <message>
        <source>；未读取%1块：%2，缺块两侧不完整的记录已略去</source>
        <translation>; %1 blocks not read: %2; the incomplete records on either side of a missing block were left out</translation>
    </message>
    <message>
        <source>已读取 %1/%2 块</source>
        <translation>%1/%2 blocks read</translation>
    </message>
    <message>
        <source>，%1 字节/秒，剩余约 %2 秒</source>
        <translation>, %1 bytes/s, about %2 s left</translation>
    </message>
    <message>
        <source>尚未读取任何数据。</source>
        <translation>No data has been read yet.</translation>
    </message>
    <message>
        <source>已读取%1块（地址0到%2，%3字节）</source>
        <translation>%1 blocks read (address 0 to %2, %3 bytes)</translation>
    </message>
    <message>
        <source>，其中%1块未读取</source>
        <translation>, %1 of them not read</translation>
    </message>
    <message>
        <source>无法写入page.txt（%1），读取继续进行</source>
        <translation>Cannot write page.txt (%1); reading goes on</translation>
    </message>
    <message>
        <source>“%1”未执行：%2</source>
        <translation>&quot;%1&quot; was not run: %2</translation>
    </message>
</context>
<context>
    <name>kt::Kt3650ctl</name>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 内容无效：%2</source>
        <translation>%1 is not valid: %2</translation>
    </message>
    <message>
        <source>串口 %1 没有 COM 编号：请用 --recorder 指定存入档案的记录仪名称</source>
        <translation>serial port %1 has no COM number: name the recorder for the archive with --recorder</translation>
    </message>
    <message>
        <source>已中止</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>串口 %1 已断开：%2</source>
        <translation>serial port %1 was disconnected: %2</translation>
    </message>
    <message>
        <source>“写时钟”未完成：发出 %1 个请求，应为 %2 个</source>
        <translation>&quot;Write clock&quot; did not finish: %1 requests sent instead of %2</translation>
    </message>
    <message>
        <source>记录仪无应答：“写时钟”第 %1 个请求%2（%3）</source>
        <translation>no answer from the recorder: request %1 of &quot;Write clock&quot; %2 (%3)</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>时钟已写入，但读回为 %1，偏差 %2</source>
        <translation>the clock was written but reads back as %1, offset %2</translation>
    </message>
    <message>
        <source>记录仪时钟：%1</source>
        <translation>Recorder clock: %1</translation>
    </message>
    <message>
        <source>偏差：%1</source>
        <translation>Offset: %1</translation>
    </message>
    <message>
        <source>已按本机时间校准；读回时钟：%1</source>
        <translation>Set to this computer&apos;s time; clock read back: %1</translation>
    </message>
    <message>
        <source>校准后偏差：%1</source>
        <translation>Offset after setting: %1</translation>
    </message>
    <message>
        <source>偏差未超过 %1 秒，未校准</source>
        <translation>The offset is within %1 s; the clock was not set</translation>
    </message>
    <message>
        <source>未找到设置文件 %1</source>
        <translation>settings file %1 not found</translation>
    </message>
    <message>
        <source>无法读取设置文件 %1：%2</source>
        <translation>Cannot read the settings file %1: %2</translation>
    </message>
    <message>
        <source>ModSet.set 中的设备地址 %1 不在 1 到 250 之间，请用 --station 指定</source>
        <translation>the station address %1 in ModSet.set is not between 1 and 250; give it with --station</translation>
    </message>
    <message>
        <source>未指定串口：请用 --port 指定，或在 %1 中提供 comm.set</source>
        <translation>no serial port given: use --port, or provide comm.set in %1</translation>
    </message>
    <message>
        <source>--port “%1”：COM 编号从 1 开始</source>
        <translation>--port &quot;%1&quot;: COM numbers start at 1</translation>
    </message>
    <message>
        <source>--port “%1”应为设备路径（如 /dev/ttyUSB0）或 COMn</source>
        <translation>--port &quot;%1&quot; must be a device path (such as /dev/ttyUSB0) or COMn</translation>
    </message>
    <message>
        <source>无法写入 CSV 文件 %1：%2</source>
        <translation>cannot write the CSV file %1: %2</translation>
    </message>
    <message>
        <source>CSV：%1</source>
        <translation>CSV: %1</translation>
    </message>
    <message>
        <source>无法读取档案：%1</source>
        <translation>cannot read the archive: %1</translation>
    </message>
    <message>
        <source>档案：%1，记录仪“%2”</source>
        <translation>Archive: %1, recorder &quot;%2&quot;</translation>
    </message>
    <message>
        <source>记录：%1 条，%2 至 %3</source>
        <translation>Records: %1, %2 to %3</translation>
    </message>
    <message>
        <source>记录：0 条</source>
        <translation>Records: 0</translation>
    </message>
    <message>
        <source>注意：这段时间内测点类型有变化，表头按第一条记录的类型</source>
        <translation>Note: the measurement type changed in this range; the header follows the type of the first record</translation>
    </message>
    <message>
        <source>串口：%1，%2 bit/s，站号 %3</source>
        <translation>Serial port: %1, %2 bit/s, station %3</translation>
    </message>
    <message>
        <source>条数：%1</source>
        <translation>Records: %1</translation>
    </message>
    <message>
        <source>指针：%1</source>
        <translation>Pointer: %1</translation>
    </message>
    <message>
        <source>页数：%1</source>
        <translation>Pages: %1</translation>
    </message>
    <message>
        <source>时间间隔：%1</source>
        <translation>Interval: %1</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>无效</source>
        <translation>not valid</translation>
    </message>
    <message>
        <source>通道%1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>%1 无读数：%2</source>
        <translation>%1 no reading: %2</translation>
    </message>
    <message>
        <source>原始值 %1</source>
        <translation>raw value %1</translation>
    </message>
    <message>
        <source>“单次”未发送请求</source>
        <translation>&quot;Once&quot; sent no request</translation>
    </message>
    <message>
        <source>记录仪无应答：没有一次读数得到有效回复（%1，每次等待 %2 ms；最后一次：%3）</source>
        <translation>no answer from the recorder: no reading got a valid reply (%1, waiting %2 ms each; last: %3)</translation>
    </message>
    <message>
        <source>未知的子命令</source>
        <translation>unknown subcommand</translation>
    </message>
    <message>
        <source>（kt3650ctl --help 列出用法）</source>
        <translation> (kt3650ctl --help lists the usage)</translation>
    </message>
    <message>
        <source>程序目录 %1 无法使用：%2</source>
        <translation>the program folder %1 cannot be used: %2</translation>
    </message>
    <message>
        <source>读记录信息</source>
        <translation>Read record info</translation>
    </message>
    <message>
        <source>“读记录信息”的回复未给出条数和指针</source>
        <translation>the reply to &quot;Read record info&quot; gave no record count and pointer</translation>
    </message>
    <message>
        <source>读参数</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>读时钟</source>
        <translation>Read clock</translation>
    </message>
    <message>
        <source>无效（年%1 月%2 日%3 时%4 分%5 秒%6）</source>
        <translation>not valid (year %1 month %2 day %3 hour %4 minute %5 second %6)</translation>
    </message>
    <message>
        <source>0 秒</source>
        <translation>0 s</translation>
    </message>
    <message>
        <source>+%1 秒（记录仪快于本机）</source>
        <translation>+%1 s (the recorder is ahead of this computer)</translation>
    </message>
    <message>
        <source>%1 秒（记录仪慢于本机）</source>
        <translation>%1 s (the recorder is behind this computer)</translation>
    </message>
    <message>
        <source>无法打开串口 %1：%2</source>
        <translation>cannot open serial port %1: %2</translation>
    </message>
    <message>
        <source>“%1”未发送请求</source>
        <translation>&quot;%1&quot; sent no request</translation>
    </message>
    <message>
        <source>记录仪无应答：“%1”%2 次请求均未得到有效回复（%3，每次等待 %4 ms；最后一次：%5）</source>
        <translation>no answer from the recorder: none of the %2 requests of &quot;%1&quot; got a valid reply (%3, waiting %4 ms each; last: %5)</translation>
    </message>
    <message>
        <source>站号 %1，%2，%3 bit/s</source>
        <translation>station %1, %2, %3 bit/s</translation>
    </message>
    <message>
        <source>等待被中断</source>
        <translation>the wait was interrupted</translation>
    </message>
    <message>
        <source>异常回复，异常码 %1</source>
        <translation>exception reply, code %1</translation>
    </message>
    <message>
        <source>无回复</source>
        <translation>no reply</translation>
    </message>
    <message>
        <source>回复不完整（%1 字节）</source>
        <translation>incomplete reply (%1 bytes)</translation>
    </message>
    <message>
        <source>CRC 错误</source>
        <translation>CRC error</translation>
    </message>
    <message>
        <source>回复与请求不符（%1 字节）</source>
        <translation>reply does not match the request (%1 bytes)</translation>
    </message>
    <message>
        <source>标准输出</source>
        <translation>standard output</translation>
    </message>
    <message>
        <source>已中止：读取了 %1 块中的 %2 块</source>
        <translation>stopped: %2 of %1 blocks read</translation>
    </message>
    <message>
        <source>未读取</source>
        <translation>not read</translation>
    </message>
    <message>
        <source>第 %1 块（地址 %2）：%3</source>
        <translation>block %1 (address %2): %3</translation>
    </message>
    <message>
        <source>无法写入原始数据文件 %1：%2</source>
        <translation>cannot write the raw data file %1: %2</translation>
    </message>
    <message>
        <source>未能存入档案：%1</source>
        <translation>could not store in the archive: %1</translation>
    </message>
    <message>
        <source>无法写入EXCEL数据表 %1：%2</source>
        <translation>cannot write the Excel workbook %1: %2</translation>
    </message>
    <message>
        <source>无法打开档案：%1</source>
        <translation>cannot open the archive: %1</translation>
    </message>
    <message>
        <source>下载未通过检查：%1</source>
        <translation>the download failed its check: %1</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>条数：%1，指针：%2</source>
        <translation>Records: %1, pointer: %2</translation>
    </message>
    <message>
        <source>读取：%1 块，%2 字节，%3 秒</source>
        <translation>Read: %1 blocks, %2 bytes, %3 s</translation>
    </message>
    <message>
        <source>检查：%1%2</source>
        <translation>Check: %1%2</translation>
    </message>
    <message>
        <source>通过，</source>
        <translation>passed, </translation>
    </message>
    <message>
        <source>未通过，</source>
        <translation>failed, </translation>
    </message>
    <message>
        <source>档案：%1，记录仪“%2”：新增 %3 条，已有 %4 条，时间无效 %5 条</source>
        <translation>Archive: %1, recorder &quot;%2&quot;: %3 new, %4 already there, %5 with an invalid time</translation>
    </message>
    <message>
        <source>EXCEL数据表：%1</source>
        <translation>Excel workbook: %1</translation>
    </message>
    <message>
        <source>原始数据：%1</source>
        <translation>Raw data: %1</translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>未设限值</source>
        <translation>no limits set</translation>
    </message>
    <message>
        <source>不限</source>
        <translation>none</translation>
    </message>
    <message>
        <source>限值 %1 至 %2</source>
        <translation>limits %1 to %2</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>，已校准</source>
        <translation>, calibrated</translation>
    </message>
    <message>
        <source>通道 %1 %2%3：没有读数</source>
        <translation>Channel %1 %2%3: no readings</translation>
    </message>
    <message>
        <source>，MKT %1</source>
        <translation>, MKT %1</translation>
    </message>
    <message>
        <source>  %1：超上限 %2，超下限 %3，在范围内 %4%，%5</source>
        <translation>  %1: above the high limit %2, below the low limit %3, within limits %4%, %5</translation>
    </message>
    <message>
        <source>报警（%1）</source>
        <translation>alarm (%1)</translation>
    </message>
    <message>
        <source>无报警</source>
        <translation>no alarm</translation>
    </message>
    <message>
        <source>  %1 %2 至 %3，%4 条，%5，峰值 %6（%7）</source>
        <translation>  %1 %2 to %3, %4 records, %5, peak %6 (%7)</translation>
    </message>
    <message>
        <source>超上限</source>
        <translation>above the high limit</translation>
    </message>
    <message>
        <source>超下限</source>
        <translation>below the low limit</translation>
    </message>
    <message>
        <source>  校准已过期：证书 %1，到期 %2（今天 %3）</source>
        <translation>  Calibration expired: certificate %1, due %2 (today %3)</translation>
    </message>
    <message>
        <source>记录：%1 条，%2 至 %3，间隔 %4 秒%5</source>
        <translation>Records: %1, %2 to %3, interval %4 s%5</translation>
    </message>
    <message>
        <source>（按最常见的间隔）</source>
        <translation> (by the most common interval)</translation>
    </message>
    <message>
        <source>露点：最低 %1，最高 %2，平均 %3；绝对湿度：最低 %4，最高 %5，平均 %6</source>
        <translation>Dew point: lowest %1, highest %2, mean %3; absolute humidity: lowest %4, highest %5, mean %6</translation>
    </message>
    <message>
        <source>通道 %1 %2 至 %3，平均 %4</source>
        <translation>channel %1 %2 to %3, mean %4</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>通道 %1 报警</source>
        <translation>channel %1 in alarm</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>无法读取通道设置：%1</source>
        <translation>cannot read the channel settings: %1</translation>
    </message>
    <message>
        <source>记录仪“%1”通道 %2：没有通道设置</source>
        <translation>recorder &quot;%1&quot; channel %2: no channel settings</translation>
    </message>
    <message>
        <source>%1 设：%2，%3，下限 %4，上限 %5，延时 %6 分钟，%7</source>
        <translation>%1 set: %2, %3, low limit %4, high limit %5, delay %6 min, %7</translation>
    </message>
    <message>
        <source>对全部记录</source>
        <translation>for all records</translation>
    </message>
    <message>
        <source>自 %1 起</source>
        <translation>from %1</translation>
    </message>
    <message>
        <source>未填测点</source>
        <translation>no location</translation>
    </message>
    <message>
        <source>累计报警</source>
        <translation>cumulative alarm</translation>
    </message>
    <message>
        <source>单次报警</source>
        <translation>single alarm</translation>
    </message>
    <message>
        <source>，校准 ×%1 %2%3，证书 %4，校准 %5，到期 %6</source>
        <translation>, calibration ×%1 %2%3, certificate %4, calibrated %5, due %6</translation>
    </message>
    <message>
        <source>档案文件 %1 不存在</source>
        <translation>the archive file %1 does not exist</translation>
    </message>
    <message>
        <source>档案 %1 中还没有记录，也没有记录仪“%2”</source>
        <translation>the archive %1 holds no records yet, and no recorder &quot;%2&quot;</translation>
    </message>
    <message>
        <source>档案 %1 中没有记录仪“%2”；其中的记录仪：%3</source>
        <translation>the archive %1 holds no recorder &quot;%2&quot;; its recorders: %3</translation>
    </message>
    <message>
        <source>档案：%1，记录仪“%2”：记录未存入</source>
        <translation>Archive: %1, recorder &quot;%2&quot;: the records were not stored</translation>
    </message>
    <message>
        <source>  记录仪“%1”</source>
        <translation>  recorder &quot;%1&quot;</translation>
    </message>
    <message>
        <source>  原：%1</source>
        <translation>  before: %1</translation>
    </message>
    <message>
        <source>  新：%1</source>
        <translation>  after: %1</translation>
    </message>
    <message>
        <source>  原因：%1</source>
        <translation>  reason: %1</translation>
    </message>
    <message>
        <source>无法读取审计记录：%1</source>
        <translation>cannot read the audit trail: %1</translation>
    </message>
    <message>
        <source>档案：%1
审计记录在第%2条断开：%3</source>
        <translation>Archive: %1
Audit trail broken at entry %2: %3</translation>
    </message>
    <message>
        <source>审计记录第%1条断开：%2</source>
        <translation>audit trail broken at entry %1: %2</translation>
    </message>
    <message>
        <source>无法生成报告：%1</source>
        <translation>The report could not be made: %1</translation>
    </message>
    <message>
        <source>无法写入 PDF 文件 %1：%2</source>
        <translation>The PDF file %1 could not be written: %2</translation>
    </message>
    <message>
        <source>报告已写入 %1，但未能存入档案：%2</source>
        <translation>The report was written to %1 but could not be stored in the archive: %2</translation>
    </message>
    <message>
        <source>报告编号：%1</source>
        <translation>Report id: %1</translation>
    </message>
    <message>
        <source>记录摘要：%1</source>
        <translation>Records digest: %1</translation>
    </message>
    <message>
        <source>记录仪名称文件 %1 有 %2 行无法读取，未使用</source>
        <translation>recorder names file %1 has %2 unreadable line(s), not used</translation>
    </message>
    <message>
        <source>设置文件 %1 内容无效（应为 %2），未使用</source>
        <translation>settings file %1 is not valid (expected %2) and was not used</translation>
    </message>
    <message>
        <source>一行“串口号,波特率”，如 1,9600</source>
        <translation>one line &quot;port number,baud rate&quot;, such as 1,9600</translation>
    </message>
    <message>
        <source>一行“通道1类型,通道2类型,站号”，如 1,2,2</source>
        <translation>one line &quot;channel 1 type,channel 2 type,station&quot;, such as 1,2,2</translation>
    </message>
    <message>
        <source>未指定串口：%1；请用 --port 指定，或改正该文件</source>
        <translation>no serial port given: %1; give one with --port, or correct the file</translation>
    </message>
    <message>
        <source>未指定串口：%1 中的串口号 %2 无效（从 1 开始）；请用 --port 指定，或改正该文件</source>
        <translation>no serial port given: the port number %2 in %1 is not valid (numbers start at 1); give one with --port, or correct the file</translation>
    </message>
    <message>
        <source>无法写入page.txt（%1），读取继续进行</source>
        <translation>Cannot write page.txt (%1); reading goes on</translation>
    </message>
    <message>
        <source>快速读取全部记录</source>
        <translation>Fast read of all records</translation>
    </message>
    <message>
        <source>“快速读取全部记录”未发送请求</source>
        <translation>“Fast read of all records” sent no request</translation>
    </message>
    <message numerus="yes">
        <source>通道 %1 %2%3：%n 条%4，最低 %5（%6），最高 %7（%8），平均 %9</source>
        <translation>
            <numerusform>Channel %1 %2%3: %n record%4, lowest %5 (%6), highest %7 (%8), mean %9</numerusform>
            <numerusform>Channel %1 %2%3: %n records%4, lowest %5 (%6), highest %7 (%8), mean %9</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>，超限 %n 次 %1</source>
        <translation>
            <numerusform>, %n excursion %1</numerusform>
            <numerusform>, %n excursions %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>档案：%1
审计记录完整：%n条，摘要链无断开</source>
        <translation>
            <numerusform>Archive: %1
Audit trail intact: %n entry, the digest chain unbroken</numerusform>
            <numerusform>Archive: %1
Audit trail intact: %n entries, the digest chain unbroken</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>报告：%1，记录仪“%2”，%n 条记录</source>
        <translation>
            <numerusform>Report: %1, recorder &quot;%2&quot;, %n record</numerusform>
            <numerusform>Report: %1, recorder &quot;%2&quot;, %n records</numerusform>
        </translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>时钟无效</source>
        <translation>clock not valid</translation>
    </message>
    <message numerus="yes">
        <source>站号 %1：记录 %n 条，间隔 %2，时钟偏差 %3</source>
        <translation>
            <numerusform>Station %1: %n record, interval %2, clock offset %3</numerusform>
            <numerusform>Station %1: %n records, interval %2, clock offset %3</numerusform>
        </translation>
    </message>
    <message>
        <source>扫描 %1/%2</source>
        <translation>Scanning %1/%2</translation>
    </message>
    <message numerus="yes">
        <source>扫描站号 %1 到 %2：%n 台应答，用时 %3 秒</source>
        <translation>
            <numerusform>Stations %1 to %2 scanned: %n answered, in %3 s</numerusform>
            <numerusform>Stations %1 to %2 scanned: %n answered, in %3 s</numerusform>
        </translation>
    </message>
    <message>
        <source>已登记到档案 %1：%2</source>
        <translation>Registered in the archive %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>已中止：扫描了 %n 个站号</source>
        <translation>
            <numerusform>Stopped: %n station scanned</numerusform>
            <numerusform>Stopped: %n stations scanned</numerusform>
        </translation>
    </message>
    <message>
        <source>%1（%2 站号 %3）</source>
        <translation>%1 (%2 station %3)</translation>
    </message>
    <message numerus="yes">
        <source>%1：成功，%n 条，新增 %2 条</source>
        <translation>
            <numerusform>%1: done, %n record, %2 new</numerusform>
            <numerusform>%1: done, %n records, %2 new</numerusform>
        </translation>
    </message>
    <message>
        <source>%1：失败（退出码 %2）：%3</source>
        <translation>%1: failed (exit code %2): %3</translation>
    </message>
    <message>
        <source>档案 %1 中没有登记的记录仪（kt3650ctl scan --add 可登记）</source>
        <translation>The archive %1 has no registered recorders (kt3650ctl scan --add registers them)</translation>
    </message>
    <message>
        <source>下载 %1</source>
        <translation>Downloading %1</translation>
    </message>
    <message numerus="yes">
        <source>已中止：%n 台未下载完</source>
        <translation>
            <numerusform>Stopped: %n recorder not downloaded in full</numerusform>
            <numerusform>Stopped: %n recorders not downloaded in full</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 台记录仪下载失败：%1</source>
        <translation>
            <numerusform>%n recorder failed to download: %1</numerusform>
            <numerusform>%n recorders failed to download: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>时钟已写入，但未能记入审计记录：%1</source>
        <translation>The clock was written, but could not be recorded in the audit trail: %1</translation>
    </message>
    <message>
        <source>档案 %1 中没有报告 %2</source>
        <translation>The archive %1 holds no report %2</translation>
    </message>
    <message>
        <source>无法读取签名：%1</source>
        <translation>Cannot read the signatures: %1</translation>
    </message>
    <message>
        <source>报告已写入 %1，但未能记入审计记录：%2</source>
        <translation>The report was written to %1, but could not be recorded in the audit trail: %2</translation>
    </message>
    <message>
        <source>账户“%1”的密码（签署报告 %2，%3）：</source>
        <translation>Password of account “%1” (signing report %2, %3): </translation>
    </message>
    <message>
        <source>没有读到密码：未签署</source>
        <translation>No password was read: not signed</translation>
    </message>
    <message>
        <source>报告 %1 已由 %2（%3）签署：%4</source>
        <translation>Report %1 signed by %2 (%3): %4</translation>
    </message>
    <message>
        <source>无法读取 PDF 文件 %1：%2</source>
        <translation>Cannot read the PDF file %1: %2</translation>
    </message>
    <message>
        <source>档案中没有报告 %1</source>
        <translation>the archive holds no report %1</translation>
    </message>
    <message>
        <source>档案中该报告的记录已被改动：报告时 %1 条，摘要 %2；现在 %3 条，摘要 %4</source>
        <translation>The report&apos;s records were changed in the archive: %1 records with digest %2 when reported; now %3 records with digest %4</translation>
    </message>
    <message>
        <source>报告：%1，编号 %2</source>
        <translation>Report: %1, ID %2</translation>
    </message>
    <message>
        <source>报告 %1 与档案不符：%2</source>
        <translation>Report %1 does not match the archive: %2</translation>
    </message>
    <message>
        <source>时钟已写入，但未能记入记录仪登记：%1</source>
        <translation>The clock was written, but its setting could not be kept in the recorder register: %1</translation>
    </message>
    <message>
        <source>本机时间 %1 不在 2000 到 2099 年之间，时钟未写入</source>
        <translation>this computer&apos;s time %1 is not within the years 2000 to 2099; the clock was not written</translation>
    </message>
    <message>
        <source>写时钟</source>
        <translation>Write clock</translation>
    </message>
    <message>
        <source>单次</source>
        <translation>Once</translation>
    </message>
    <message>
        <source>无法生成审计记录 PDF：%1</source>
        <translation>Cannot make the audit trail PDF: %1</translation>
    </message>
    <message numerus="yes">
        <source>审计记录：%1，%n 条（%2）</source>
        <translation>
            <numerusform>Audit trail: %1, %n entry (%2)</numerusform>
            <numerusform>Audit trail: %1, %n entries (%2)</numerusform>
        </translation>
    </message>
    <message>
        <source>PDF 已写入 %1，但摘要链无法核对：%2</source>
        <translation>The PDF was written to %1, but the hash chain cannot be checked: %2</translation>
    </message>
    <message>
        <source>PDF 已写入 %1；审计记录第%2条断开：%3</source>
        <translation>The PDF was written to %1; the audit trail is broken at entry %2: %3</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>预警</source>
        <translation>warning</translation>
    </message>
    <message>
        <source>报警</source>
        <translation>alarm</translation>
    </message>
    <message>
        <source>无联系</source>
        <translation>no contact</translation>
    </message>
    <message>
        <source>%1（%2 站号 %3）：尚未采集</source>
        <translation>%1 (%2 station %3): not collected yet</translation>
    </message>
    <message>
        <source>%1（%2 站号 %3）：%4，最后联系 %5，%6，存储 %7%，时钟偏差 %8 秒，最后下载 %9，已存档 %10 条</source>
        <translation>%1 (%2 station %3): %4, last contact %5, %6, memory %7%, clock offset %8 s, last download %9, %10 records archived</translation>
    </message>
    <message>
        <source>无当前值</source>
        <translation>no current values</translation>
    </message>
    <message>
        <source>采集服务：从未运行</source>
        <translation>Collector service: never ran</translation>
    </message>
    <message>
        <source>采集服务：%1，自 %2，主机 %3</source>
        <translation>Collector service: %1 since %2 on host %3</translation>
    </message>
    <message>
        <source>运行中</source>
        <translation>running</translation>
    </message>
    <message>
        <source>未运行</source>
        <translation>not running</translation>
    </message>
    <message>
        <source>记录仪无应答：连续 %1 次读数未得到有效回复（%2，每次等待 %3 ms；最后一次：%4）</source>
        <translation>no answer from the recorder: %1 readings in a row got no valid reply (%2, waiting %3 ms each; last: %4)</translation>
    </message>
    <message numerus="yes">
        <source>%1：成功，%n 条，新增 %2 条；%3</source>
        <translation>
            <numerusform>%1: done, %n record, %2 new; %3</numerusform>
            <numerusform>%1: done, %n records, %2 new; %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 台记录仪报警：%1</source>
        <translation>
            <numerusform>%n recorder raised an alarm: %1</numerusform>
            <numerusform>%n recorders raised an alarm: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>无法读取报告：%1</source>
        <translation>Cannot read the reports: %1</translation>
    </message>
    <message>
        <source>报告 %1 在审计记录中生成过，档案中已没有它的记载</source>
        <translation>Report %1 was made according to the audit trail, but the archive no longer holds its row</translation>
    </message>
    <message>
        <source>报告 %1 在档案中的记载与审计记录中的生成记录不符</source>
        <translation>The archive&apos;s row of report %1 differs from its entry in the audit trail</translation>
    </message>
    <message>
        <source>报告 %1 在档案中的签名与审计记录中的签署记录不符</source>
        <translation>The archive&apos;s signatures of report %1 differ from their entries in the audit trail</translation>
    </message>
    <message>
        <source>报告 %1 在档案中的记载与审计记录中的生成记录不符（或审计记录已断开）：未生成</source>
        <translation>The archive&apos;s row of report %1 differs from its entry in the audit trail (or the audit trail is broken): not made</translation>
    </message>
    <message>
        <source>记录</source>
        <translation>records</translation>
    </message>
    <message>
        <source>通道设置</source>
        <translation>channel settings</translation>
    </message>
    <message>
        <source>分析结果或程序版本</source>
        <translation>analysis or program version</translation>
    </message>
    <message>
        <source>报告 %1 的%2已与生成时不同：另作新报告生成，报告 %1 及其签名保持不变</source>
        <translation>The %2 of report %1 are no longer those it was made with: made as a new report; report %1 and its signatures stay as they are</translation>
    </message>
    <message>
        <source>内容摘要：%1</source>
        <translation>Content digest: %1</translation>
    </message>
    <message>
        <source>文件 SHA-256：%1</source>
        <translation>File SHA-256: %1</translation>
    </message>
    <message>
        <source>账户“%1”在 fullnames.set 中的姓名是“%2”，不是“%3”：未签署</source>
        <translation>The name of account &quot;%1&quot; in fullnames.set is &quot;%2&quot;, not &quot;%3&quot;: not signed</translation>
    </message>
    <message>
        <source>所签文件 SHA-256：%1</source>
        <translation>SHA-256 of the file signed: %1</translation>
    </message>
    <message>
        <source>PDF 文件 %1 不存在或无法读取</source>
        <translation>PDF file %1 does not exist or cannot be read</translation>
    </message>
    <message numerus="yes">
        <source>%1（%2，%n 个签名）</source>
        <translation>
            <numerusform>%1 (%2, one signature)</numerusform>
            <numerusform>%1 (%2, %n signatures)</numerusform>
        </translation>
    </message>
    <message>
        <source>该文件（SHA-256 %1）不是档案为报告 %2 给出的任何一份，已被改动或伪造；档案给出的是：%3</source>
        <translation>This file (SHA-256 %1) is none of the files the archive gave out for report %2: it was changed or forged; the archive gave out: %3</translation>
    </message>
    <message>
        <source>PDF 上的报告编号不是（或不只是）%1</source>
        <translation>The report number on the PDF is not (or not only) %1</translation>
    </message>
    <message>
        <source>PDF 上没有档案为该报告记下的记录摘要 %1</source>
        <translation>The PDF does not show the records digest %1 the archive noted for the report</translation>
    </message>
    <message>
        <source>审计记录的摘要链断开：%1</source>
        <translation>The audit trail&apos;s chain is broken: %1</translation>
    </message>
    <message>
        <source>审计记录中没有报告的生成记录（档案中的报告记载未经摘要链确认）</source>
        <translation>The audit trail holds no entry of the report being made (the archive&apos;s row of it is not vouched for by the chain)</translation>
    </message>
    <message>
        <source>档案中没有报告 %1 的记载</source>
        <translation>The archive holds no row of report %1</translation>
    </message>
    <message>
        <source>档案中报告 %1 的记载（%2 条记录，摘要 %3）与审计记录中的生成记录（%4 条，摘要 %5）不符</source>
        <translation>The archive&apos;s row of report %1 (%2 records, digest %3) differs from its entry in the audit trail (%4 records, digest %5)</translation>
    </message>
    <message>
        <source>判定该报告记录的通道设置在报告生成后已被改动（设置摘要 %1，现为 %2）</source>
        <translation>The channel settings that judged the report&apos;s records were changed after it was made (settings digest %1, now %2)</translation>
    </message>
    <message>
        <source>审计记录中 %1（%2）“%3”的签名（%4）在档案的签名中已不在或已被改动</source>
        <translation>The signature &quot;%3&quot; of %1 (%2) in the audit trail (%4) is missing from the archive&apos;s signatures or was changed</translation>
    </message>
    <message>
        <source>%1（%2）“%3”的签名不是给这份报告的内容或档案给出的文件的</source>
        <translation>The signature &quot;%3&quot; of %1 (%2) was not given to this report&apos;s content or to a file the archive gave out</translation>
    </message>
    <message>
        <source>档案中 %1（%2）“%3”的签名在审计记录中没有签署记录</source>
        <translation>The archive&apos;s signature &quot;%3&quot; of %1 (%2) has no signing entry in the audit trail</translation>
    </message>
    <message>
        <source>是</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>no</translation>
    </message>
    <message>
        <source>%1 不是档案给出的文件，也不是本程序的报告：其中读不到报告编号</source>
        <translation>%1 is not a file the archive gave out, nor a report of this program: no report number can be read in it</translation>
    </message>
    <message>
        <source>%1 的各页给出不同的报告编号</source>
        <translation>The pages of %1 show different report numbers</translation>
    </message>
    <message>
        <source>文件与档案 %1 给出的逐字节相同：</source>
        <translation>The file is byte for byte one the archive %1 gave out: </translation>
    </message>
    <message>
        <source>档案中的记录和通道设置未被改动：</source>
        <translation>The archive&apos;s records and channel settings are unchanged: </translation>
    </message>
    <message numerus="yes">
        <source>签名与档案所存的相符（%n 个）：</source>
        <translation>
            <numerusform>The signatures agree with those the archive holds (one): </numerusform>
            <numerusform>The signatures agree with those the archive holds (%n): </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>该文件上有 %n 个签名</source>
        <translation>
            <numerusform>This file shows one signature</numerusform>
            <numerusform>This file shows %n signatures</numerusform>
        </translation>
    </message>
    <message>
        <source>时段：%1 至 %2，%3；%4</source>
        <translation>Period: %1 to %2, %3; %4</translation>
    </message>
    <message>
        <source>MQTT 代理 %1：%2</source>
        <translation>MQTT broker %1: %2</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>not connected</translation>
    </message>
    <message>
        <source>记录仪“%1”已改名为“%2”：%3 条记录改名，%4 条与之时刻相同的已在其中</source>
        <translation>Recorder &quot;%1&quot; renamed &quot;%2&quot;: %3 records renamed, %4 with the same instant were already there</translation>
    </message>
    <message>
        <source>存储将满</source>
        <translation>memory nearly full</translation>
    </message>
    <message>
        <source>整机</source>
        <translation>recorder</translation>
    </message>
    <message>
        <source>未解除</source>
        <translation>active</translation>
    </message>
    <message>
        <source>已解除 %1</source>
        <translation>cleared %1</translation>
    </message>
    <message>
        <source>已确认（%1，%2）</source>
        <translation>acknowledged (%1, %2)</translation>
    </message>
    <message>
        <source>未确认</source>
        <translation>not acknowledged</translation>
    </message>
    <message>
        <source>#%1 %2 %3 %4：值 %5%6，限值 %7%6，发生 %8，%9，%10</source>
        <translation>#%1 %2 %3 %4: value %5%6, limit %7%6, raised %8, %9, %10</translation>
    </message>
    <message>
        <source>没有报警</source>
        <translation>No alarms</translation>
    </message>
</context>
<context>
    <name>kt::Kt3650d</name>
    <message>
        <source>无法使用 %1：%2</source>
        <translation>Cannot use %1: %2</translation>
    </message>
    <message>
        <source>%1 条线路，档案 %2</source>
        <translation>%1 lines, archive %2</translation>
    </message>
    <message>
        <source>档案无法读取：%1</source>
        <translation>The archive cannot be read: %1</translation>
    </message>
    <message>
        <source>未知选项 %1</source>
        <translation>Unknown option %1</translation>
    </message>
    <message>
        <source>%1 需要一个值</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>%1 的时长“%2”无效（如 30s、5min、1h，至少 1 秒）</source>
        <translation>The duration “%2” of %1 is not valid (such as 30s, 5min, 1h; at least 1 second)</translation>
    </message>
    <message>
        <source>需要 --dir 目录</source>
        <translation>--dir DIR is required</translation>
    </message>
    <message>
        <source>需要 --archive 文件 或 --archive-set 之一</source>
        <translation>One of --archive FILE or --archive-set is required</translation>
    </message>
    <message>
        <source>--mqtt 的地址“%1”无效</source>
        <translation>The --mqtt address “%1” is not valid</translation>
    </message>
    <message>
        <source>无法连接 MQTT 代理 %1：%2</source>
        <translation>Cannot connect to the MQTT broker %1: %2</translation>
    </message>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 的权限为 %2：只许其所有者读写（chmod 600）</source>
        <translation>%1 has mode %2: only its owner may read or write it (chmod 600)</translation>
    </message>
    <message>
        <source>%1 的第一行应为用户名，第二行为密码</source>
        <translation>%1 must hold the user on its first line and the password on its second</translation>
    </message>
    <message>
        <source>用法：kt3650d --dir 目录 (--archive 文件 | --archive-set) [--poll 60s] [--download-every 1h] [--sync-clock] [--verbose] [--mqtt mqtt[s]://主机:端口 [--mqtt-credentials 文件] [--mqtt-ca 文件] [--mqtt-site 名称]]</source>
        <translation>Usage: kt3650d --dir DIR (--archive FILE | --archive-set) [--poll 60s] [--download-every 1h] [--sync-clock] [--verbose] [--mqtt mqtt[s]://HOST:PORT [--mqtt-credentials FILE] [--mqtt-ca FILE] [--mqtt-site NAME]]</translation>
    </message>
    <message>
        <source>  --dir DIR              程序目录：archive.set、archive.sqlite、ports.set
  --archive FILE         SQLite 档案
  --archive-set          程序目录中 archive.set 指定的档案
  --poll SPAN            读取当前值的周期，如 30s、5min（默认 60s）
  --download-every SPAN  下载新记录的周期（默认 1h）
  --sync-clock           时钟偏差超过 2 秒时按本机时间校准，每台每天至多一次
  --verbose              输出 kt.* 日志的详细信息
  --mqtt URL             向 MQTT 代理发布当前值与状态，如 mqtt://localhost:1883、mqtts://broker:8883
  --mqtt-credentials FILE  用户名（第一行）与密码（第二行），文件权限须为 600
  --mqtt-ca FILE         mqtts 的 CA 证书（默认用系统的）
  --mqtt-site NAME       主题中的现场名（默认本机主机名）
  -h, --help             本说明
  -v, --version          版本
</source>
        <translation>  --dir DIR              the program folder: archive.set, archive.sqlite, ports.set
  --archive FILE         the SQLite archive
  --archive-set          the archive archive.set in the program folder names
  --poll SPAN            the period of the current values, such as 30s, 5min (60s)
  --download-every SPAN  the period of the downloads of new records (1h)
  --sync-clock           set a clock off by more than 2 s from this computer, once a day at most
  --verbose              the kt.* informational messages too
  --mqtt URL             publish the current values and states on an MQTT broker, such as mqtt://localhost:1883, mqtts://broker:8883
  --mqtt-credentials FILE  the user (first line) and password (second line); the file must be mode 600
  --mqtt-ca FILE         the CA certificate for mqtts (the system&apos;s by default)
  --mqtt-site NAME       the site in the topics (this computer&apos;s host name by default)
  -h, --help             this text
  -v, --version          the version
</translation>
    </message>
    <message>
        <source>--mqtt 的地址“%1”无效（如 mqtt://主机:1883 或 mqtts://主机:8883）</source>
        <translation>The --mqtt address “%1” is not valid (such as mqtt://HOST:1883 or mqtts://HOST:8883)</translation>
    </message>
    <message>
        <source>--mqtt-credentials、--mqtt-ca 与 --mqtt-site 需要 --mqtt</source>
        <translation>--mqtt-credentials, --mqtt-ca and --mqtt-site need --mqtt</translation>
    </message>
</context>
<context>
    <name>kt::Language</name>
    <message>
        <source>无法读取%1（%2），界面使用中文</source>
        <translation>Cannot read %1 (%2); the interface is in Chinese</translation>
    </message>
    <message>
        <source>%1的内容无法识别，界面使用中文</source>
        <translation>The content of %1 is not recognised; the interface is in Chinese</translation>
    </message>
    <message>
        <source>找不到英文翻译 %1.qm（已查找 %2），界面使用中文</source>
        <translation>The English translation %1.qm was not found (looked in %2); the interface is in Chinese</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>kt::LanguageSetting</name>
    <message>
        <source>系统提示</source>
        <translation>System message</translation>
    </message>
    <message>
        <source>语言设置保存失败</source>
        <translation>The language setting could not be saved</translation>
    </message>
    <message>
        <source>语言设置已保存</source>
        <translation>Language setting saved</translation>
    </message>
    <message>
        <source>语言设置已保存，下次启动程序时生效</source>
        <translation>Language setting saved; it takes effect the next time the program starts</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
</context>
<context>
    <name>kt::Link</name>
    <message>
        <source>串口已断开（%1）：%2</source>
        <translation>The serial port was disconnected (%1): %2</translation>
    </message>
    <message>
        <source>通讯进行中，“%1”未执行</source>
        <translation>A command is in progress; &quot;%1&quot; was not run</translation>
    </message>
    <message>
        <source>多寄存器写入参数无效，命令未发送</source>
        <translation>The multiple-register write has invalid arguments; the command was not sent</translation>
    </message>
    <message>
        <source>写入参数%1超出0到255，命令未发送</source>
        <translation>Write argument %1 is outside 0 to 255; the command was not sent</translation>
    </message>
    <message>
        <source>串口未打开，“%1”未发送请求</source>
        <translation>The serial port is not open; &quot;%1&quot; sent no request</translation>
    </message>
    <message>
        <source>与网关的连接已断开（%1）：%2</source>
        <translation>The connection to the gateway was lost (%1): %2</translation>
    </message>
</context>
<context>
    <name>kt::LinkPresenter</name>
    <message>
        <source>设备地址“%1”无效：应为1到250的整数，命令未发送</source>
        <translation>Station address &quot;%1&quot; is not valid: it must be a whole number from 1 to 250. The command was not sent.</translation>
    </message>
</context>
<context>
    <name>kt::LiveReading</name>
    <message>
        <source>单次</source>
        <translation>Once</translation>
    </message>
    <message>
        <source>循环</source>
        <translation>Cyclic</translation>
    </message>
    <message>
        <source>设备地址</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>功能号</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>起始地址</source>
        <translation>Start address</translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>%1“%2”应为%3到255的数</source>
        <translation>%1 &quot;%2&quot; must be a number from %3 to 255</translation>
    </message>
    <message>
        <source>“%1”未发送：%2</source>
        <translation>&quot;%1&quot; was not sent: %2</translation>
    </message>
    <message>
        <source>“%1”未启动：定时(ms)“%2”应为0到65535的整数</source>
        <translation>&quot;%1&quot; was not started: Interval (ms) &quot;%2&quot; must be a whole number from 0 to 65535</translation>
    </message>
    <message>
        <source>读取于 %1</source>
        <translation>Read at %1</translation>
    </message>
    <message>
        <source>此值读取于 %1，最近一次读取（%2）未得到新值</source>
        <translation>This value was read at %1; the last reading (%2) got no new value</translation>
    </message>
    <message>
        <source>尚未读到此值，最近一次读取（%1）未得到新值</source>
        <translation>No value read yet; the last reading (%1) got no new value</translation>
    </message>
    <message>
        <source>串口未打开，“%1”在串口打开后才开始读取</source>
        <translation>The serial port is not open; &quot;%1&quot; starts reading once it is open</translation>
    </message>
</context>
<context>
    <name>kt::LoginController</name>
    <message>
        <source>用户名不能为空!</source>
        <translation>The user name must not be empty!</translation>
    </message>
    <message>
        <source>用户名或密码错误!</source>
        <translation>Wrong user name or password!</translation>
    </message>
    <message>
        <source> 登录失败，请检查您是否有此权限或与系统管理员联系！</source>
        <translation>Login failed. Check that you have this right or contact your system administrator!</translation>
    </message>
    <message>
        <source>系统出错提示</source>
        <translation>System error</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>未读取账户文件 %1：%2</source>
        <translation>The account file %1 was not read: %2</translation>
    </message>
    <message>
        <source>%1 第 %2 行无效，已跳过</source>
        <translation>%1: line %2 is not valid and was skipped</translation>
    </message>
    <message>
        <source>未读取初始账户文件 %1：%2</source>
        <translation>The initial account file %1 was not read: %2</translation>
    </message>
    <message>
        <source>连续登录失败，请 %1 秒后再试</source>
        <translation>Several logins failed in a row; try again in %1 s</translation>
    </message>
    <message>
        <source>登录未被记住：密钥环未能保存密码（%1）</source>
        <translation>The login was not remembered: the keyring could not store the password (%1)</translation>
    </message>
    <message>
        <source>The user name must not contain double quotes or line breaks.</source>
        <translation>The user name must not contain double quotes or line breaks.</translation>
    </message>
    <message>
        <source>The password must not be empty.</source>
        <translation>The password must not be empty.</translation>
    </message>
    <message>
        <source>The two passwords do not match.</source>
        <translation>The two passwords do not match.</translation>
    </message>
    <message>
        <source>The password could not be hashed.</source>
        <translation>The password could not be hashed.</translation>
    </message>
</context>
<context>
    <name>kt::LoginWindow</name>
    <message>
        <source>No account exists yet. Enter a user name and the password twice to create the first account.</source>
        <translation>No account exists yet. Enter a user name and the password twice to create the first account.</translation>
    </message>
    <message>
        <source>Confirm PassWord(&amp;C):</source>
        <translation>Confirm password(&amp;C):</translation>
    </message>
    <message>
        <source>Remember username and password</source>
        <translation>Remember user name and password</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>MV7420 temperature acquisition software</source>
        <translation>MV7420 temperature acquisition software</translation>
    </message>
    <message>
        <source>User Name(&amp;U):</source>
        <translation>User name(&amp;U):</translation>
    </message>
    <message>
        <source>PassWord(&amp;P):</source>
        <translation>Password(&amp;P):</translation>
    </message>
    <message>
        <source>Cancle</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>账户文件提示</source>
        <translation>Account file notes</translation>
    </message>
</context>
<context>
    <name>kt::MainController</name>
    <message>
        <source>Selected serial port has been used by other devices!</source>
        <translation>The selected serial port is in use by another program!</translation>
    </message>
    <message>
        <source>未找到设置文件 %1，使用默认设置</source>
        <translation>Settings file %1 not found; using the default settings</translation>
    </message>
    <message>
        <source>无法读取设置文件 %1：%2</source>
        <translation>Cannot read the settings file %1: %2</translation>
    </message>
    <message>
        <source>设置文件 %1 内容无效，使用默认设置</source>
        <translation>Settings file %1 is not valid; using the default settings</translation>
    </message>
    <message>
        <source>System Information</source>
        <translation>System information</translation>
    </message>
    <message>
        <source>The serial settings could not be saved.</source>
        <translation>The serial settings could not be saved.</translation>
    </message>
    <message>
        <source>System Prompted</source>
        <translation>System message</translation>
    </message>
    <message>
        <source>Save successfully</source>
        <translation>Saved successfully</translation>
    </message>
    <message>
        <source>测点类型数最大为11， 请检查后再保存</source>
        <translation>The highest measurement type is 11; please check and save again</translation>
    </message>
    <message>
        <source>通道类型和设备地址必须是数字， 请检查后再保存</source>
        <translation>The channel types and the station address must be numbers; please check and save again</translation>
    </message>
    <message>
        <source>%1“%2”小于-32768，不是可保存的测点类型数， 请检查后再保存</source>
        <translation>%1 &quot;%2&quot; is below -32768 and cannot be saved as a measurement type; please check and save again</translation>
    </message>
    <message>
        <source>通道1类型</source>
        <translation>Channel 1 type</translation>
    </message>
    <message>
        <source>通道2类型</source>
        <translation>Channel 2 type</translation>
    </message>
    <message>
        <source>设备地址最小值为1，最大为250，请检查后再保存</source>
        <translation>The station address must be from 1 to 250; please check and save again</translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation>System message</translation>
    </message>
    <message>
        <source>设备初始设置保存失败</source>
        <translation>The device defaults could not be saved</translation>
    </message>
    <message>
        <source>设备初始设置保存成功</source>
        <translation>Device defaults saved</translation>
    </message>
</context>
<context>
    <name>kt::MainModel</name>
    <message>
        <source>测点类型： 0-土壤温度 1-环境温度 2-环境湿度 3-土壤水分 4-光照度 5-二氧化碳 6-电压 7-电流 8-酸碱度 9-氨气 10-硫化氢 11-氧气 12-pm2.5 13-土壤温度PT100</source>
        <translation>Measurement types: 0-soil temperature 1-air temperature 2-air humidity 3-soil moisture 4-illuminance 5-carbon dioxide 6-voltage 7-current 8-pH 9-ammonia 10-hydrogen sulphide 11-oxygen 12-PM2.5 13-soil temperature PT100</translation>
    </message>
    <message>
        <source>已处理</source>
        <translation>Processed</translation>
    </message>
    <message>
        <source>系统正在读取并转换数据，请耐心等待...</source>
        <translation>Reading and converting the data, please wait...</translation>
    </message>
    <message>
        <source>串口未打开</source>
        <translation>Serial port not open</translation>
    </message>
</context>
<context>
    <name>kt::MainWindow</name>
    <message>
        <source>跟随系统</source>
        <translation>Follow the system</translation>
    </message>
    <message>
        <source>语言 / Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>KT3650温湿度记录仪-Tarvelin</source>
        <translation>KT3650 Temperature and Humidity Recorder - Tarvelin</translation>
    </message>
    <message>
        <source>数据采集通讯状态指示</source>
        <translation>Communication state</translation>
    </message>
    <message>
        <source>串口状态</source>
        <translation>Serial port state</translation>
    </message>
    <message>
        <source>实时采集</source>
        <translation>Live readings</translation>
    </message>
    <message>
        <source>仪器设置</source>
        <translation>Recorder settings</translation>
    </message>
    <message>
        <source>记录操作</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>设备地址</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>起始地址</source>
        <translation>Start address</translation>
    </message>
    <message>
        <source>功能号</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>数据实时采集操作</source>
        <translation>Live reading</translation>
    </message>
    <message>
        <source>单次</source>
        <translation>Once</translation>
    </message>
    <message>
        <source>循环</source>
        <translation>Cyclic</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>定时(ms)</source>
        <translation>Interval (ms)</translation>
    </message>
    <message>
        <source>串口设置</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>检测串口</source>
        <translation>Detect ports</translation>
    </message>
    <message>
        <source>检测到的串口设备</source>
        <translation>Serial devices found</translation>
    </message>
    <message>
        <source>设为所选串口号的设备</source>
        <translation>Use for the selected port</translation>
    </message>
    <message>
        <source>记录时间间隔</source>
        <translation>Recording interval</translation>
    </message>
    <message>
        <source>时间间隔</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>    值范围：1-9999</source>
        <translation>    Range: 1-9999</translation>
    </message>
    <message>
        <source>读参数</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>写参数</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>设备时钟</source>
        <translation>Recorder clock</translation>
    </message>
    <message>
        <source>年</source>
        <translation>year</translation>
    </message>
    <message>
        <source>月</source>
        <translation>month</translation>
    </message>
    <message>
        <source>日</source>
        <translation>day</translation>
    </message>
    <message>
        <source>时</source>
        <translation>h</translation>
    </message>
    <message>
        <source>分</source>
        <translation>min</translation>
    </message>
    <message>
        <source>时钟偏差</source>
        <translation>Clock offset</translation>
    </message>
    <message>
        <source>读时钟</source>
        <translation>Read clock</translation>
    </message>
    <message>
        <source>当前时间</source>
        <translation>Current time</translation>
    </message>
    <message>
        <source>写时钟</source>
        <translation>Write clock</translation>
    </message>
    <message>
        <source>软件设置</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>默认操作设备地址</source>
        <translation>Default station</translation>
    </message>
    <message>
        <source>通道1类型</source>
        <translation>Channel 1 type</translation>
    </message>
    <message>
        <source>通道2类型</source>
        <translation>Channel 2 type</translation>
    </message>
    <message>
        <source>保存设置</source>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>有效记录总数（及指针）</source>
        <translation>Valid records (and pointer)</translation>
    </message>
    <message>
        <source>条数</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>指针</source>
        <translation>Pointer</translation>
    </message>
    <message>
        <source>页数</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>读记录信息</source>
        <translation>Read record info</translation>
    </message>
    <message>
        <source>清条数</source>
        <translation>Clear count</translation>
    </message>
    <message>
        <source>清指针</source>
        <translation>Clear pointer</translation>
    </message>
    <message>
        <source>手动记录</source>
        <translation>Record now</translation>
    </message>
    <message>
        <source>按记录按条读取（建议数据量较小及记录未中断过的情况下使用）</source>
        <translation>Read record by record (best for few records that were recorded without a break)</translation>
    </message>
    <message>
        <source>起始指针</source>
        <translation>Start pointer</translation>
    </message>
    <message>
        <source>正在读取第          页</source>
        <translation>Reading page          </translation>
    </message>
    <message>
        <source>单条</source>
        <translation>One record</translation>
    </message>
    <message>
        <source>按条读取所有记录</source>
        <translation>Read all records one by one</translation>
    </message>
    <message>
        <source>单页</source>
        <translation>One page</translation>
    </message>
    <message>
        <source>按页读取所有记录</source>
        <translation>Read all records page by page</translation>
    </message>
    <message>
        <source>快速读取全部记录</source>
        <translation>Fast read of all records</translation>
    </message>
    <message>
        <source>快速读取进度</source>
        <translation>Fast read progress</translation>
    </message>
    <message>
        <source>快速读取状态</source>
        <translation>Fast read state</translation>
    </message>
    <message>
        <source>数据显示</source>
        <translation>Decoded data</translation>
    </message>
    <message>
        <source>处理并导出EXCEL</source>
        <translation>Process and export to Excel</translation>
    </message>
    <message>
        <source>读取进度</source>
        <translation>Read progress</translation>
    </message>
    <message>
        <source>数据源</source>
        <translation>Raw data</translation>
    </message>
    <message>
        <source>处理数据</source>
        <translation>Process data</translation>
    </message>
    <message>
        <source>清空数据</source>
        <translation>Clear data</translation>
    </message>
    <message>
        <source>保存原始数据</source>
        <translation>Save raw data</translation>
    </message>
    <message>
        <source>打开原始数据</source>
        <translation>Open raw data</translation>
    </message>
    <message>
        <source>命令状态</source>
        <translation>Command state</translation>
    </message>
    <message>
        <source>发送命令</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>接收命令</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>同步时钟</source>
        <translation>Sync clock</translation>
    </message>
    <message>
        <source>按本机时间同步记录仪时钟</source>
        <translation>Set the recorder&apos;s clock to this computer&apos;s time</translation>
    </message>
    <message>
        <source>登记的记录仪</source>
        <translation>Registered recorder</translation>
    </message>
    <message>
        <source>选择登记的记录仪</source>
        <translation>Choose a registered recorder</translation>
    </message>
    <message>
        <source>状态说明</source>
        <translation>Status note</translation>
    </message>
    <message>
        <source>剩余时间</source>
        <translation>Time left</translation>
    </message>
    <message>
        <source>写在每份报告页眉中的场所名称，如“华东冷链 3 号库”</source>
        <translation>The site named in the header of every report, such as &quot;East China Cold Chain, store 3&quot;</translation>
    </message>
    <message>
        <source>场所</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>保存场所</source>
        <translation>Save site</translation>
    </message>
</context>
<context>
    <name>kt::MeasurementType</name>
    <message>
        <source>温度</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>湿度</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>土壤温度</source>
        <translation>Soil temperature</translation>
    </message>
    <message>
        <source>℃</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>环境温度</source>
        <translation>Air temperature</translation>
    </message>
    <message>
        <source>环境湿度</source>
        <translation>Air humidity</translation>
    </message>
    <message>
        <source>%RH</source>
        <translation>%RH</translation>
    </message>
    <message>
        <source>土壤水分</source>
        <translation>Soil moisture</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>光 照 度</source>
        <translation>Illuminance</translation>
    </message>
    <message>
        <source>LUX</source>
        <translation>lx</translation>
    </message>
    <message>
        <source>电 压 值</source>
        <translation>Voltage</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>电 流 值</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>酸 碱 度 </source>
        <translation>pH </translation>
    </message>
    <message>
        <source> </source>
        <translation> </translation>
    </message>
    <message>
        <source>NH3 含量</source>
        <translation>NH3</translation>
    </message>
    <message>
        <source>ppm</source>
        <translation>ppm</translation>
    </message>
    <message>
        <source>H2S 含量</source>
        <translation>H2S</translation>
    </message>
    <message>
        <source>氧气含量</source>
        <translation>Oxygen</translation>
    </message>
    <message>
        <source>PM2.5 值</source>
        <translation>PM2.5</translation>
    </message>
    <message>
        <source>ug/m3</source>
        <translation>µg/m³</translation>
    </message>
</context>
<context>
    <name>kt::NetworkLine</name>
    <message>
        <source>%1 秒内未能连接</source>
        <translation>no connection within %1 s</translation>
    </message>
    <message>
        <source>网关关闭了连接</source>
        <translation>the gateway closed the connection</translation>
    </message>
</context>
<context>
    <name>kt::OverlayDialog</name>
    <message>
        <source>叠加对比</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>把档案中另一段时间或另一台记录仪的记录叠加到曲线上，起点与当前记录的起点对齐。</source>
        <translation>Lays the records of another period or another recorder from the archive over the chart, their start on the start of the records shown.</translation>
    </message>
    <message>
        <source>对比的记录仪</source>
        <translation>Recorder to compare</translation>
    </message>
    <message>
        <source>对比起始时间</source>
        <translation>Compare from</translation>
    </message>
    <message>
        <source>对比结束时间</source>
        <translation>Compare to</translation>
    </message>
    <message>
        <source>记录仪</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>从</source>
        <translation>From</translation>
    </message>
    <message>
        <source>至</source>
        <translation>To</translation>
    </message>
    <message>
        <source>叠加</source>
        <translation>Lay over</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>kt::PortAdvice</name>
    <message>
        <source>用户 %1 已加入 %2 组，但本次登录尚未生效：请注销后重新登录。</source>
        <translation>User %1 has been added to group %2, but not in this login session: log out and log in again.</translation>
    </message>
    <message>
        <source>用户 %1 不在 %2 组中：执行 sudo adduser %1 %2，然后注销并重新登录。</source>
        <translation>User %1 is not in group %2: run sudo adduser %1 %2, then log out and log in again.</translation>
    </message>
    <message>
        <source>ModemManager 正在运行，它可能占用新插入的串口适配器（sudo systemctl stop ModemManager 可停止它）。</source>
        <translation>ModemManager is running and may take a newly plugged serial adapter (sudo systemctl stop ModemManager stops it).</translation>
    </message>
    <message>
        <source>设备 %1 属于 %2:%3，权限 %4，用户 %5 无权读写：需由管理员授予访问权限（例如一条 udev 规则，见 README）。</source>
        <translation>Device %1 belongs to %2:%3 with mode %4; user %5 may not read and write it: an administrator must grant access (for example with a udev rule, see the README).</translation>
    </message>
    <message>
        <source>用户 %1 已在 %2 组中，但仍不能读写该设备，请检查设备的权限。</source>
        <translation>User %1 is in group %2 but still cannot read and write the device; check its permissions.</translation>
    </message>
</context>
<context>
    <name>kt::PortMap</name>
    <message>
        <source>端口文件 %1 未读取：%2</source>
        <translation>The port file %1 was not read: %2</translation>
    </message>
    <message>
        <source>端口文件 %1 第 %2 行无效，已跳过</source>
        <translation>The port file %1: line %2 is not valid and was skipped</translation>
    </message>
</context>
<context>
    <name>kt::PortStatus</name>
    <message>
        <source>串口未打开（%1）</source>
        <translation>Serial port not open (%1)</translation>
    </message>
    <message>
        <source>%1 %2 已打开</source>
        <translation>%1 %2 open</translation>
    </message>
    <message>
        <source>未选中列表中的串口号</source>
        <translation>No port of the list is selected</translation>
    </message>
    <message>
        <source>%1 网关连接已断开，下一条命令重新连接</source>
        <translation>%1 gateway connection lost; the next command connects again</translation>
    </message>
</context>
<context>
    <name>kt::ProfileChange</name>
    <message>
        <source>限值和校准须为有限的数值</source>
        <translation>Limits and calibration must be finite numbers</translation>
    </message>
    <message>
        <source>下限 %1 大于上限 %2</source>
        <translation>Low limit %1 is above high limit %2</translation>
    </message>
    <message>
        <source>校准增益应大于 0</source>
        <translation>The calibration gain must be above 0</translation>
    </message>
    <message>
        <source>报警延时应为 0 到 %1 分钟</source>
        <translation>The alarm delay must be 0 to %1 minutes</translation>
    </message>
    <message>
        <source>到期日期早于校准日期</source>
        <translation>The due date is before the calibration date</translation>
    </message>
    <message>
        <source>无法读取通道设置：%1</source>
        <translation>Cannot read the channel settings: %1</translation>
    </message>
    <message>
        <source>未能存入通道设置：%1</source>
        <translation>Could not store the channel settings: %1</translation>
    </message>
    <message>
        <source>限值和校准偏移量应在 −%1 到 %1 之间</source>
        <translation>limits and the calibration offset must lie between −%1 and %1</translation>
    </message>
    <message>
        <source>校准增益应不大于 %1</source>
        <translation>the calibration gain must be at most %1</translation>
    </message>
</context>
<context>
    <name>kt::ProfileDialog</name>
    <message>
        <source>通道设置</source>
        <translation>Channel settings</translation>
    </message>
    <message>
        <source>记录仪</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>通道 1</source>
        <translation>Channel 1</translation>
    </message>
    <message>
        <source>通道 2</source>
        <translation>Channel 2</translation>
    </message>
    <message>
        <source>测点</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>例如 冷库 2 号 上层</source>
        <translation>e.g. Cold store 2, upper shelf</translation>
    </message>
    <message>
        <source>下限</source>
        <translation>Low limit</translation>
    </message>
    <message>
        <source>不限</source>
        <translation>None</translation>
    </message>
    <message>
        <source>上限</source>
        <translation>High limit</translation>
    </message>
    <message>
        <source>报警延时</source>
        <translation>Alarm delay</translation>
    </message>
    <message>
        <source> 分钟</source>
        <translation> min</translation>
    </message>
    <message>
        <source>报警方式</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>单次超限达到延时即报警</source>
        <translation>When one excursion lasts the delay</translation>
    </message>
    <message>
        <source>累计超限达到延时即报警</source>
        <translation>When the time out of range adds up to the delay</translation>
    </message>
    <message>
        <source>校准偏移</source>
        <translation>Calibration offset</translation>
    </message>
    <message>
        <source>校准增益</source>
        <translation>Calibration gain</translation>
    </message>
    <message>
        <source>校准证书编号</source>
        <translation>Certificate number</translation>
    </message>
    <message>
        <source>校准日期</source>
        <translation>Calibrated on</translation>
    </message>
    <message>
        <source>校准到期日期</source>
        <translation>Calibration due</translation>
    </message>
    <message>
        <source>生效时间</source>
        <translation>Holds from</translation>
    </message>
    <message>
        <source>留空：对全部记录</source>
        <translation>Empty: every record</translation>
    </message>
    <message>
        <source>记录仪时间，如 2024-05-17 08:30；留空则对全部记录（包括以前的）生效</source>
        <translation>Recorder time, e.g. 2024-05-17 08:30; empty: it holds for every record, earlier ones included</translation>
    </message>
    <message>
        <source>设置历史</source>
        <translation>History</translation>
    </message>
    <message>
        <source>设定时间</source>
        <translation>Set at</translation>
    </message>
    <message>
        <source>生效</source>
        <translation>Holds from</translation>
    </message>
    <message>
        <source>校准</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>通道设置状态</source>
        <translation>Channel settings state</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>请填写记录仪名称</source>
        <translation>Please enter the recorder&apos;s name</translation>
    </message>
    <message>
        <source>通道设置无法读取：%1</source>
        <translation>The channel settings cannot be read: %1</translation>
    </message>
    <message>
        <source>×%1 %2%3，证书 %4，到期 %5</source>
        <translation>×%1 %2%3, certificate %4, due %5</translation>
    </message>
    <message>
        <source>全部记录</source>
        <translation>Every record</translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>累计</source>
        <translation>Cumulative</translation>
    </message>
    <message>
        <source>单次</source>
        <translation>Single</translation>
    </message>
    <message>
        <source>%1“%2”不是数值</source>
        <translation>%1 “%2” is not a number</translation>
    </message>
    <message>
        <source>%1“%2”应为 2024-05-17 这样的日期</source>
        <translation>%1 “%2” should be a date such as 2024-05-17</translation>
    </message>
    <message>
        <source>生效时间“%1”应为 2024-05-17 08:30 或 2024-05-17</source>
        <translation>Holds from “%1” should be 2024-05-17 08:30 or 2024-05-17</translation>
    </message>
    <message>
        <source>未保存：%1</source>
        <translation>Not saved: %1</translation>
    </message>
    <message>
        <source>已保存：“%1”通道 %2</source>
        <translation>Saved: “%1” channel %2</translation>
    </message>
    <message>
        <source>更改原因</source>
        <translation>Reason for the change</translation>
    </message>
    <message>
        <source>更改已有的设置时必填，记入审计记录</source>
        <translation>Required when changing a set profile; kept in the audit trail</translation>
    </message>
    <message>
        <source>未保存：请填写更改原因</source>
        <translation>Not saved: give the reason for the change</translation>
    </message>
</context>
<context>
    <name>kt::ProgramFolder</name>
    <message>
        <source>程序文件夹无法使用：%1</source>
        <translation>The program folder cannot be used: %1</translation>
    </message>
    <message>
        <source>程序文件夹 %1 无法使用：%2</source>
        <translation>The program folder %1 cannot be used: %2</translation>
    </message>
    <message>
        <source>程序文件夹：%1（由 --dir 指定）</source>
        <translation>Program folder: %1 (given by --dir)</translation>
    </message>
    <message>
        <source>程序文件夹：%1（程序所在的文件夹）</source>
        <translation>Program folder: %1 (the program&apos;s folder)</translation>
    </message>
    <message>
        <source>程序文件夹：%1（用户数据文件夹）</source>
        <translation>Program folder: %1 (the user&apos;s data folder)</translation>
    </message>
</context>
<context>
    <name>kt::QtSerialPortService</name>
    <message>
        <source>%1；下一条命令将重新连接</source>
        <translation>%1; the next command connects again</translation>
    </message>
    <message>
        <source>无法再次连接（%1），端口已关闭</source>
        <translation>cannot connect again (%1); the port is closed</translation>
    </message>
</context>
<context>
    <name>kt::RawDataCommands</name>
    <message>
        <source>原始数据 (*.txt);;所有文件 (*)</source>
        <translation>Raw data (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation>System message</translation>
    </message>
    <message>
        <source>数据源为空，请先读取记录仪数据!</source>
        <translation>The raw data is empty; read the recorder&apos;s data first!</translation>
    </message>
    <message>
        <source>保存原始数据</source>
        <translation>Save raw data</translation>
    </message>
    <message>
        <source>打开原始数据</source>
        <translation>Open raw data</translation>
    </message>
    <message>
        <source>原始数据未能保存，文件位置为</source>
        <translation>The raw data could not be saved. Its location: </translation>
    </message>
    <message>
        <source>原始数据已保存到 %1</source>
        <translation>Raw data saved to %1</translation>
    </message>
    <message>
        <source>正在与记录仪通讯，“打开原始数据”未执行</source>
        <translation>Talking to the recorder; &quot;Open raw data&quot; was not run</translation>
    </message>
    <message>
        <source>文件过大，未能打开：</source>
        <translation>The file is too large to open: </translation>
    </message>
    <message>
        <source>%1 字节，最多 %2 字节</source>
        <translation>%1 bytes, at most %2 bytes</translation>
    </message>
    <message>
        <source>文件未能打开：</source>
        <translation>The file could not be opened: </translation>
    </message>
    <message>
        <source>已打开 %1</source>
        <translation>Opened %1</translation>
    </message>
</context>
<context>
    <name>kt::RecordChartView</name>
    <message>
        <source>记录曲线</source>
        <translation>Record chart</translation>
    </message>
    <message>
        <source>通道%1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>&#x3000;%1 %2 %3</source>
        <translation>   %1 %2 %3</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>露点 (%1)</source>
        <translation>Dew point (%1)</translation>
    </message>
    <message>
        <source>露点</source>
        <translation>Dew point</translation>
    </message>
    <message>
        <source>绝对湿度 (%1)</source>
        <translation>Absolute humidity (%1)</translation>
    </message>
    <message>
        <source>绝对湿度</source>
        <translation>Absolute humidity</translation>
    </message>
    <message>
        <source>对比：%1 %2</source>
        <translation>Compared: %1 %2</translation>
    </message>
</context>
<context>
    <name>kt::RecordCommands</name>
    <message>
        <source>读记录信息</source>
        <translation>Read record info</translation>
    </message>
    <message>
        <source>清指针</source>
        <translation>Clear pointer</translation>
    </message>
    <message>
        <source>清条数</source>
        <translation>Clear count</translation>
    </message>
    <message>
        <source>手动记录</source>
        <translation>Record now</translation>
    </message>
    <message>
        <source>记录读取的起始地址%1或寄存器数%2超出范围，命令未发送</source>
        <translation>The start address %1 or the register count %2 of the record read is out of range; the command was not sent</translation>
    </message>
    <message>
        <source>单页</source>
        <translation>One page</translation>
    </message>
    <message>
        <source>按页读取所有记录</source>
        <translation>Read all records page by page</translation>
    </message>
    <message>
        <source>“页数”的内容“%1”不是数字，“%2”未执行</source>
        <translation>The &quot;Pages&quot; &quot;%1&quot; is not a number; &quot;%2&quot; was not run</translation>
    </message>
    <message>
        <source>已停止：%1 / %2 块</source>
        <translation>Stopped: %1 / %2 blocks</translation>
    </message>
    <message>
        <source>“%1”在第%2块前结束：起始地址%3超过65535，无法读取；已读取%4块（地址0到%5）</source>
        <translation>&quot;%1&quot; ended before block %2: start address %3 is beyond 65535 and cannot be read; %4 blocks read (address 0 to %5)</translation>
    </message>
    <message>
        <source>读取完成：%1 块，%2 字节</source>
        <translation>Reading done: %1 blocks, %2 bytes</translation>
    </message>
    <message>
        <source>已停止：%1 / %2 条</source>
        <translation>Stopped: %1 / %2 records</translation>
    </message>
    <message>
        <source>单条</source>
        <translation>One record</translation>
    </message>
    <message>
        <source>按条读取所有记录</source>
        <translation>Read all records one by one</translation>
    </message>
    <message>
        <source>条数</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>读取序号</source>
        <translation>Record number</translation>
    </message>
    <message>
        <source>读取完成：%1 条，%2 字节</source>
        <translation>Reading done: %1 records, %2 bytes</translation>
    </message>
    <message>
        <source>读取序号%1无效：从1开始计数，“%2”未执行</source>
        <translation>Record number %1 is not valid: counting starts at 1; &quot;%2&quot; was not run</translation>
    </message>
    <message>
        <source>读取序号%1的起始地址%2超过65535，无法读取，“%3”未执行</source>
        <translation>The start address %2 of record number %1 is beyond 65535 and cannot be read; &quot;%3&quot; was not run</translation>
    </message>
    <message>
        <source>无法写入%1（%2），读取继续进行</source>
        <translation>Cannot write %1 (%2); reading goes on</translation>
    </message>
    <message>
        <source>“%1”的内容“%2”不是数字，“%3”未执行</source>
        <translation>The &quot;%1&quot; &quot;%2&quot; is not a number; &quot;%3&quot; was not run</translation>
    </message>
    <message>
        <source>尚未读取记录信息</source>
        <translation>The record info has not been read yet</translation>
    </message>
    <message>
        <source>串口未打开</source>
        <translation>the serial port is not open</translation>
    </message>
    <message>
        <source>“读记录信息”未发送</source>
        <translation>&quot;Read record info&quot; was not sent</translation>
    </message>
    <message>
        <source>记录条数的请求%1</source>
        <translation>the record count request: %1</translation>
    </message>
    <message>
        <source>记录指针的请求%1</source>
        <translation>the record pointer request: %1</translation>
    </message>
    <message>
        <source>%1 块无应答</source>
        <translation>%1 blocks without a reply</translation>
    </message>
    <message>
        <source>%1 块应答不完整或有误</source>
        <translation>%1 blocks with an incomplete or faulty reply</translation>
    </message>
    <message>
        <source>读取结束：%1 块中 %2</source>
        <translation>Reading ended: of %1 blocks, %2</translation>
    </message>
    <message>
        <source>读取中断：与网关的连接已断开，已读取 %1 / %2 块</source>
        <translation>Reading interrupted: the connection to the gateway was lost after %1 / %2 blocks</translation>
    </message>
    <message>
        <source>%1 块无应答或有误</source>
        <translation>%1 blocks without a reply or with a faulty one</translation>
    </message>
    <message>
        <source>已读取</source>
        <translation>Read</translation>
    </message>
</context>
<context>
    <name>kt::RecordTableModel</name>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>读数 %1，校准后 %2</source>
        <translation>read %1, calibrated %2</translation>
    </message>
    <message>
        <source>按校准修正后的值；档案中保存的是读数，单元格的提示给出读数</source>
        <translation>Values corrected by the calibration; the archive keeps the readings, which the cells show as tool tips</translation>
    </message>
    <message>
        <source>已校准</source>
        <translation>calibrated</translation>
    </message>
    <message>
        <source>，%1)</source>
        <translation>, %1)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>kt::RecordingInterval</name>
    <message>
        <source>读参数</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>时间间隔“%1”不是数字，未写入。</source>
        <translation>The interval &quot;%1&quot; is not a number and was not written. </translation>
    </message>
    <message>
        <source>时间间隔“%1”超出范围，未写入。</source>
        <translation>The interval &quot;%1&quot; is out of range and was not written. </translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation>System message</translation>
    </message>
    <message>
        <source>值范围：1-9999</source>
        <translation>Range: 1-9999</translation>
    </message>
    <message>
        <source>写参数</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>时间间隔%1超出0到65535，记录仪收到%2</source>
        <translation>Interval %1 is outside 0 to 65535; the recorder received %2</translation>
    </message>
</context>
<context>
    <name>kt::RecordsWorkspace</name>
    <message>
        <source>数据源</source>
        <translation>Raw data</translation>
    </message>
    <message>
        <source>汇总文件 %1：%2</source>
        <translation>Summary file %1: %2</translation>
    </message>
</context>
<context>
    <name>kt::RecordsWorkspacePage</name>
    <message>
        <source>下载检查</source>
        <translation>Download check</translation>
    </message>
    <message>
        <source>光标读数</source>
        <translation>Cursor reading</translation>
    </message>
    <message>
        <source>记录表</source>
        <translation>Record table</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>统计</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>检查结果</source>
        <translation>Check results</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>显示全部记录（左键拖框放大，滚轮缩放时间，右键拖动平移）</source>
        <translation>Show all records (drag with the left button to zoom in, wheel to zoom the time, drag with the right button to pan)</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>仅导出屏幕范围</source>
        <translation>Export the visible range only</translation>
    </message>
    <message>
        <source>保存图片</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>来源：无（请先在“记录操作”处理数据）</source>
        <translation>Source: none (process data on &quot;Records&quot; first)</translation>
    </message>
    <message>
        <source>来源：%1</source>
        <translation>Source: %1</translation>
    </message>
    <message>
        <source>条数</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>起始时间</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>End time</translation>
    </message>
    <message>
        <source>最小值</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>最小值时间</source>
        <translation>Time of minimum</translation>
    </message>
    <message>
        <source>最大值</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>最大值时间</source>
        <translation>Time of maximum</translation>
    </message>
    <message>
        <source>平均值</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>%1 全部</source>
        <translation>%1 all</translation>
    </message>
    <message>
        <source>%1 屏幕范围</source>
        <translation>%1 visible</translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation>System message</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>CSV文件未能生成，文件位置为</source>
        <translation>The CSV file could not be written. Its location: </translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>图片编码失败</source>
        <translation>the picture could not be encoded</translation>
    </message>
    <message>
        <source>图片未能保存，文件位置为</source>
        <translation>The picture could not be saved. Its location: </translation>
    </message>
    <message>
        <source>记录分析</source>
        <translation>Record analysis</translation>
    </message>
    <message>
        <source>超限</source>
        <translation>Excursions</translation>
    </message>
    <message>
        <source>每日</source>
        <translation>Daily</translation>
    </message>
    <message>
        <source>通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Side</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>End</translation>
    </message>
    <message>
        <source>时长</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>峰值</source>
        <translation>Peak</translation>
    </message>
    <message>
        <source>峰值时间</source>
        <translation>Time of peak</translation>
    </message>
    <message>
        <source>超上限</source>
        <translation>Above the high limit</translation>
    </message>
    <message>
        <source>超下限</source>
        <translation>Below the low limit</translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>%1 最小</source>
        <translation>%1 min.</translation>
    </message>
    <message>
        <source>%1 最大</source>
        <translation>%1 max.</translation>
    </message>
    <message>
        <source>%1 平均</source>
        <translation>%1 mean</translation>
    </message>
    <message>
        <source>%1 MKT</source>
        <translation>%1 MKT</translation>
    </message>
    <message>
        <source>%1 超限时间</source>
        <translation>%1 time outside limits</translation>
    </message>
    <message>
        <source>%1 超限次数</source>
        <translation>%1 excursions</translation>
    </message>
    <message>
        <source>标准差</source>
        <translation>Standard deviation</translation>
    </message>
    <message>
        <source>平均动力学温度</source>
        <translation>Mean kinetic temperature</translation>
    </message>
    <message>
        <source>超上限时间</source>
        <translation>Time above the high limit</translation>
    </message>
    <message>
        <source>超下限时间</source>
        <translation>Time below the low limit</translation>
    </message>
    <message>
        <source>范围内比例</source>
        <translation>Share within limits</translation>
    </message>
    <message>
        <source>报警</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>报警 %1</source>
        <translation>Alarm %1</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>未发现问题</source>
        <translation>No problems found</translation>
    </message>
    <message>
        <source>CSV文件已成功生成，文件所在位置为</source>
        <translation>The CSV file was written. Its location: </translation>
    </message>
    <message>
        <source>汇总文件：%1</source>
        <translation>Summary file: %1</translation>
    </message>
    <message>
        <source>生成报告</source>
        <translation>Make report</translation>
    </message>
    <message>
        <source>附全部读数</source>
        <translation>Append all readings</translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>报告未能生成，文件位置为</source>
        <translation>The report could not be made. Its location: </translation>
    </message>
    <message>
        <source>%1 条记录
报告编号：%2
记录摘要：%3</source>
        <translation>%1 records
Report id: %2
Records digest: %3</translation>
    </message>
    <message>
        <source>报告未能记入档案：%1</source>
        <translation>The report could not be recorded in the archive: %1</translation>
    </message>
    <message>
        <source>报告已生成，文件所在位置为</source>
        <translation>The report was made. Its location: </translation>
    </message>
    <message>
        <source>通道设置</source>
        <translation>Channel settings</translation>
    </message>
    <message>
        <source>测点、限值、报警延时和校准</source>
        <translation>Place, limits, alarm delay and calibration</translation>
    </message>
    <message>
        <source>显示露点和绝对湿度</source>
        <translation>Show dew point and absolute humidity</translation>
    </message>
    <message>
        <source>叠加对比</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>把档案中另一段时间或另一台记录仪的记录叠加到曲线上</source>
        <translation>Lay the records of another period or another recorder from the archive over the chart</translation>
    </message>
    <message>
        <source>清除对比</source>
        <translation>Clear comparison</translation>
    </message>
    <message>
        <source>由温度和相对湿度算出</source>
        <translation>Worked out from temperature and relative humidity</translation>
    </message>
    <message>
        <source>把显示的记录（放大时为屏幕范围）写成报告文件：页眉、统计、曲线与限值、超限、每日数据</source>
        <translation>Write the records shown (the visible range when zoomed) as a PDF report: header, statistics, charts with limits, excursions, daily figures</translation>
    </message>
    <message>
        <source>签署报告</source>
        <translation>Sign report</translation>
    </message>
    <message>
        <source>以登录的账户签署最后生成的报告（编写、审核或批准），并把签名写入报告</source>
        <translation>Sign the report made last as the logged-in account (prepared, reviewed or approved) and write the signature into the report</translation>
    </message>
    <message>
        <source>报告</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>记录</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>曲线</source>
        <translation>Chart</translation>
    </message>
</context>
<context>
    <name>kt::ReplyNotes</name>
    <message>
        <source>%1：站号 %2，功能 %3</source>
        <translation>%1: station %2, function %3</translation>
    </message>
</context>
<context>
    <name>kt::ReportCommands</name>
    <message>
        <source>系统提示</source>
        <translation>System message</translation>
    </message>
    <message>
        <source>场所未能保存</source>
        <translation>The site could not be saved</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>场所已保存，报告中写为“%1”</source>
        <translation>Site saved; reports name it &quot;%1&quot;</translation>
    </message>
    <message>
        <source>COM%1</source>
        <translation>COM%1</translation>
    </message>
    <message>
        <source>COM%1（%2）</source>
        <translation>COM%1 (%2)</translation>
    </message>
    <message>
        <source>没有带时间的记录可写入报告，请先处理数据或查看档案</source>
        <translation>There are no records with a time to report; process data or view the archive first</translation>
    </message>
    <message>
        <source>未命名记录仪</source>
        <translation>Unnamed recorder</translation>
    </message>
    <message>
        <source>%1（%2 读时钟）</source>
        <translation>%1 (clock read %2)</translation>
    </message>
    <message>
        <source>还没有生成报告：请先“生成报告”</source>
        <translation>No report has been made yet: use &quot;Make report&quot; first</translation>
    </message>
    <message>
        <source>无法读取签名：%1</source>
        <translation>Cannot read the signatures: %1</translation>
    </message>
</context>
<context>
    <name>kt::ReportSigning</name>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>无法读取档案：%1</source>
        <translation>cannot read the archive: %1</translation>
    </message>
    <message>
        <source>档案 %1 中没有报告 %2</source>
        <translation>The archive %1 holds no report %2</translation>
    </message>
    <message>
        <source>档案中没有报告 %1 的记录（未存入档案或已被删除）：未签署</source>
        <translation>The archive holds no records of report %1 (not stored in the archive, or deleted): not signed</translation>
    </message>
    <message>
        <source>报告 %1 的记录在档案中已被改动（摘要 %2，现为 %3）：未签署</source>
        <translation>The records of report %1 were changed in the archive (digest %2, now %3): not signed</translation>
    </message>
    <message>
        <source>用户名或密码不对：未签署；且未能记入审计记录：%1</source>
        <translation>Wrong user name or password: not signed; and the refusal could not be written to the audit trail: %1</translation>
    </message>
    <message>
        <source>用户名或密码不对：未签署</source>
        <translation>Wrong user name or password: not signed</translation>
    </message>
    <message>
        <source>未能存入签名：%1</source>
        <translation>Could not store the signature: %1</translation>
    </message>
    <message>
        <source>%1 中的“%2”不是 &quot;separateDuties&quot;,0 或 1</source>
        <translation>&quot;%2&quot; in %1 is not &quot;separateDuties&quot;,0 or 1</translation>
    </message>
    <message>
        <source>报告 %1 在档案中的记载与审计记录中的生成记录不符（或审计记录已断开）：未签署</source>
        <translation>The archive&apos;s row of report %1 differs from its entry in the audit trail (or the audit trail is broken): not signed</translation>
    </message>
    <message>
        <source>报告 %1 生成后，判定其记录的通道设置已被改动：未签署；请再次生成报告后签署新报告</source>
        <translation>The channel settings that judge the records of report %1 were changed after it was made: not signed; make the report again and sign the new one</translation>
    </message>
    <message>
        <source>该 PDF（SHA-256 %1）不是档案为报告 %2 给出的文件：未签署</source>
        <translation>This PDF (SHA-256 %1) is not a file the archive gave out for report %2: not signed</translation>
    </message>
    <message>
        <source>fullnames.set 中没有账户“%1”的姓名：未签署</source>
        <translation>fullnames.set names no one for account &quot;%1&quot;: not signed</translation>
    </message>
    <message>
        <source>账户“%1”已以“%2”签署报告 %3，不能再以“%4”签署（%5）</source>
        <translation>Account &quot;%1&quot; signed report %3 as &quot;%2&quot; and cannot sign it as &quot;%4&quot; too (%5)</translation>
    </message>
    <message>
        <source>账户“%1”的密码刚输错过：请 %2 秒后再签署</source>
        <translation>a wrong password was given for the account “%1” just now: sign again in %2 s</translation>
    </message>
</context>
<context>
    <name>kt::ReportWriter</name>
    <message>
        <source>%1 分钟</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>未设限值</source>
        <translation>no limits set</translation>
    </message>
    <message>
        <source>%1 至 %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>不限</source>
        <translation>none</translation>
    </message>
    <message>
        <source>场所</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>记录仪</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>时段</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>记录</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>%1 条，%2 至 %3</source>
        <translation>%1, %2 to %3</translation>
    </message>
    <message>
        <source>0 条</source>
        <translation>0</translation>
    </message>
    <message>
        <source>记录间隔</source>
        <translation>Recording interval</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>生成</source>
        <translation>Made</translation>
    </message>
    <message>
        <source>%1，%2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>记录报告</source>
        <translation>Records report</translation>
    </message>
    <message>
        <source>通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>测量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>测点</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>限值</source>
        <translation>Limits</translation>
    </message>
    <message>
        <source>报警延时</source>
        <translation>Alarm delay</translation>
    </message>
    <message>
        <source>校准证书</source>
        <translation>Calibration certificate</translation>
    </message>
    <message>
        <source>校准到期</source>
        <translation>Calibration due</translation>
    </message>
    <message>
        <source>读数</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>最低</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>最高</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>MKT</source>
        <translation>MKT</translation>
    </message>
    <message>
        <source>在范围内</source>
        <translation>In range</translation>
    </message>
    <message>
        <source>超限次数</source>
        <translation>Excursions</translation>
    </message>
    <message>
        <source>报警</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>无报警</source>
        <translation>No alarm</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>统计</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Side</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>End</translation>
    </message>
    <message>
        <source>时长</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>峰值</source>
        <translation>Peak</translation>
    </message>
    <message>
        <source>超上限</source>
        <translation>above the high limit</translation>
    </message>
    <message>
        <source>超下限</source>
        <translation>below the low limit</translation>
    </message>
    <message>
        <source>超限：%1 次</source>
        <translation>Excursions: %1</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>通道 %1 最低/最高/平均</source>
        <translation>Channel %1 min/max/mean</translation>
    </message>
    <message>
        <source>通道 %1 MKT</source>
        <translation>Channel %1 MKT</translation>
    </message>
    <message>
        <source>%1 / %2 / %3</source>
        <translation>%1 / %2 / %3</translation>
    </message>
    <message>
        <source>每日数据</source>
        <translation>Daily figures</translation>
    </message>
    <message>
        <source>第 %1 页 共 %2 页    %3 %4    报告编号 %5
记录摘要 SHA-256 %6</source>
        <translation>Page %1 of %2    %3 %4    Report id %5
Records digest SHA-256 %6</translation>
    </message>
    <message>
        <source>记录报告 %1</source>
        <translation>Records report %1</translation>
    </message>
    <message>
        <source>无法开始写 PDF</source>
        <translation>The PDF could not be started</translation>
    </message>
    <message>
        <source>无法写完 PDF</source>
        <translation>The PDF could not be finished</translation>
    </message>
    <message>
        <source>从档案（%1）</source>
        <translation>From the archive (%1)</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>站号</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>时间未知</source>
        <translation>time unknown</translation>
    </message>
    <message>
        <source>仪器时钟</source>
        <translation>Recorder clock</translation>
    </message>
    <message>
        <source>下载时未读取仪器时钟</source>
        <translation>The recorder clock was not read at the download</translation>
    </message>
    <message>
        <source>下载检查</source>
        <translation>Download check</translation>
    </message>
    <message>
        <source>签名</source>
        <translation>Signatures</translation>
    </message>
    <message>
        <source>未签名</source>
        <translation>Not signed</translation>
    </message>
    <message>
        <source>含义</source>
        <translation>Meaning</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>账户</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>通道 %1 %2</source>
        <translation>Channel %1 %2</translation>
    </message>
    <message>
        <source>通道 %1 %2（%3）</source>
        <translation>Channel %1 %2 (%3)</translation>
    </message>
    <message>
        <source>无读数</source>
        <translation>No readings</translation>
    </message>
    <message>
        <source>上限 %1</source>
        <translation>Upper limit %1</translation>
    </message>
    <message>
        <source>下限 %1</source>
        <translation>Lower limit %1</translation>
    </message>
    <message>
        <source>曲线</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>附录：全部读数（%1 条）</source>
        <translation>Appendix: all readings (%1)</translation>
    </message>
    <message>
        <source>通道 %1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>编写</source>
        <translation>Prepared</translation>
    </message>
    <message>
        <source>审核</source>
        <translation>Reviewed</translation>
    </message>
    <message>
        <source>批准</source>
        <translation>Approved</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1（仪器时钟在这段时间内改过时区，时间后注明其时区）</source>
        <translation>%1 (the recorder&apos;s clock was set to another zone in this period; each time shows its offset)</translation>
    </message>
    <message>
        <source>时区</source>
        <translation>Time zone</translation>
    </message>
    <message>
        <source>UTC%1</source>
        <translation>UTC%1</translation>
    </message>
    <message>
        <source>%1 UTC%2，%3</source>
        <translation>%1 UTC%2, %3</translation>
    </message>
    <message>
        <source>核对</source>
        <translation>Checking</translation>
    </message>
    <message>
        <source>kt3650ctl verify-report 本文件：按报告编号和记录摘要对照档案核对记录与签名</source>
        <translation>kt3650ctl verify-report THIS-FILE: checks the records and signatures against the archive by the report id and the records digest</translation>
    </message>
    <message>
        <source>%1 分钟（%2）</source>
        <translation>%1 min (%2)</translation>
    </message>
    <message>
        <source>累计</source>
        <translation>cumulative</translation>
    </message>
    <message>
        <source>单次</source>
        <translation>single</translation>
    </message>
    <message>
        <source>通道 %1：超上限 %2，超下限 %3</source>
        <translation>Channel %1: above the high limit %2, below the low limit %3</translation>
    </message>
    <message>
        <source>覆盖</source>
        <translation>Coverage</translation>
    </message>
    <message>
        <source>%1；%2</source>
        <translation>%1; %2</translation>
    </message>
</context>
<context>
    <name>kt::Request</name>
    <message>
        <source>无应答</source>
        <translation>no reply</translation>
    </message>
    <message>
        <source>应答不完整</source>
        <translation>incomplete reply</translation>
    </message>
    <message>
        <source>应答校验错误</source>
        <translation>reply checksum error</translation>
    </message>
    <message>
        <source>仪器返回异常应答</source>
        <translation>the recorder answered with an exception</translation>
    </message>
    <message>
        <source>应答与请求不符</source>
        <translation>reply does not match the request</translation>
    </message>
</context>
<context>
    <name>kt::ScanPanel</name>
    <message>
        <source>站号扫描</source>
        <translation>Station scan</translation>
    </message>
    <message>
        <source>扫描站号</source>
        <translation>Scan stations</translation>
    </message>
    <message>
        <source>扫描本串口上的站号</source>
        <translation>Scan the stations on this port</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>停止扫描站号</source>
        <translation>Stop the station scan</translation>
    </message>
    <message>
        <source>扫描进度</source>
        <translation>Scan progress</translation>
    </message>
    <message>
        <source>扫描结果</source>
        <translation>Scan result</translation>
    </message>
    <message>
        <source>应答的站号</source>
        <translation>Stations that answered</translation>
    </message>
    <message>
        <source>登记所选</source>
        <translation>Register checked</translation>
    </message>
    <message>
        <source>登记所选的站号</source>
        <translation>Register the checked stations</translation>
    </message>
    <message>
        <source>每个站号等待应答的毫秒数</source>
        <translation>Milliseconds to wait for each station</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>每站等待(毫秒)</source>
        <translation>Wait per station (ms)</translation>
    </message>
</context>
<context>
    <name>kt::SerialDeviceCommands</name>
    <message>
        <source>未检测到串口设备</source>
        <translation>No serial devices found</translation>
    </message>
    <message>
        <source>检测到 %1 个串口设备</source>
        <translation>%1 serial devices found</translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation>System message</translation>
    </message>
    <message>
        <source>请先在检测到的串口设备中选择一个。</source>
        <translation>Choose one of the serial devices found first.</translation>
    </message>
    <message>
        <source>请先在“串口号”列表中选择要对应此设备的串口号。</source>
        <translation>First choose the port for this device in the &quot;Port&quot; list.</translation>
    </message>
    <message>
        <source>使用所选设备</source>
        <translation>Use the selected device</translation>
    </message>
    <message>
        <source>设备名含有双引号，无法保存到 ports.set。</source>
        <translation>The device name contains double quotes and cannot be saved in ports.set.</translation>
    </message>
    <message>
        <source>串口对应关系未保存。</source>
        <translation>The port mapping was not saved.</translation>
    </message>
    <message>
        <source>COM%1 → %2 已保存到 ports.set</source>
        <translation>COM%1 → %2 saved in ports.set</translation>
    </message>
    <message>
        <source>网络网关</source>
        <translation>network gateway</translation>
    </message>
</context>
<context>
    <name>kt::SerialDevices</name>
    <message>
        <source>序列号 %1</source>
        <translation>serial number %1</translation>
    </message>
</context>
<context>
    <name>kt::SignDialog</name>
    <message>
        <source>编写</source>
        <translation>Prepared</translation>
    </message>
    <message>
        <source>审核</source>
        <translation>Reviewed</translation>
    </message>
    <message>
        <source>批准</source>
        <translation>Approved</translation>
    </message>
    <message>
        <source>签署报告</source>
        <translation>Sign report</translation>
    </message>
    <message>
        <source>（还没有生成报告）</source>
        <translation>(no report made yet)</translation>
    </message>
    <message>
        <source>报告编号</source>
        <translation>Report id</translation>
    </message>
    <message>
        <source>记录摘要</source>
        <translation>Records digest</translation>
    </message>
    <message>
        <source>报告文件</source>
        <translation>Report file</translation>
    </message>
    <message>
        <source>签署账户</source>
        <translation>Signing account</translation>
    </message>
    <message>
        <source>签名姓名</source>
        <translation>Name on the signature</translation>
    </message>
    <message>
        <source>取自 fullnames.set</source>
        <translation>From fullnames.set</translation>
    </message>
    <message>
        <source>签名含义</source>
        <translation>Meaning of the signature</translation>
    </message>
    <message>
        <source>登录密码</source>
        <translation>Login password</translation>
    </message>
    <message>
        <source>每次签署都要再输入一次登录密码</source>
        <translation>Every signing asks for the login password again</translation>
    </message>
    <message>
        <source>签署状态</source>
        <translation>Signing state</translation>
    </message>
    <message>
        <source>签署</source>
        <translation>Sign</translation>
    </message>
    <message>
        <source>已签署：%1（%2），%3</source>
        <translation>Signed: %1 (%2), %3</translation>
    </message>
    <message>
        <source>报告未能重新写入 %1：%2</source>
        <translation>The report could not be written again to %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>报告已重新写入 %1，首页列出 %n 个签名</source>
        <translation>
            <numerusform>The report was written again to %1; its first page lists %n signature</numerusform>
            <numerusform>The report was written again to %1; its first page lists %n signatures</numerusform>
        </translation>
    </message>
    <message>
        <source>重新写入未能记入审计记录：%1</source>
        <translation>Writing it again could not be recorded in the audit trail: %1</translation>
    </message>
    <message>
        <source>fullnames.set 中没有该账户的姓名：不能签署</source>
        <translation>fullnames.set names no one for this account: it cannot sign</translation>
    </message>
</context>
<context>
    <name>kt::SiteCommands</name>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>时钟无效</source>
        <translation>clock not valid</translation>
    </message>
    <message>
        <source>站号 %1：记录 %2 条，间隔 %3，%4</source>
        <translation>Station %1: %2 records, interval %3, %4</translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation>System message</translation>
    </message>
    <message>
        <source>登记的记录仪无法读取：%1</source>
        <translation>The registered recorders cannot be read: %1</translation>
    </message>
    <message>
        <source>%1（%2，%3号站）</source>
        <translation>%1 (%2, station %3)</translation>
    </message>
    <message>
        <source>“%1”的端口 %2 不在串口号列表中，请先用“检测串口”把它设为一个串口号的设备</source>
        <translation>The port %2 of “%1” is not in the port list. Use “Detect ports” to make it the device of a port number first.</translation>
    </message>
    <message>
        <source>已选登记的记录仪“%1”：COM%2，%3号站，%4 bit/s</source>
        <translation>Registered recorder “%1” chosen: COM%2, station %3, %4 bit/s</translation>
    </message>
    <message>
        <source>扫描站号</source>
        <translation>Scan stations</translation>
    </message>
    <message>
        <source>正在扫描 COM%1 的站号 %2 到 %3（%4 bit/s）</source>
        <translation>Scanning stations %2 to %3 on COM%1 (%4 bit/s)</translation>
    </message>
    <message>
        <source>扫描站号 %1 到 %2：%3 台应答，用时 %4 秒</source>
        <translation>Stations %1 to %2 scanned: %3 answered, in %4 s</translation>
    </message>
    <message>
        <source>（已停止，扫描了 %1 个站号）</source>
        <translation> (stopped after %1 stations)</translation>
    </message>
    <message>
        <source>串口未打开或已断开，扫描未完成</source>
        <translation>The port is not open or was lost; the scan did not finish</translation>
    </message>
    <message>
        <source>（已登记为“%1”）</source>
        <translation> (registered as “%1”)</translation>
    </message>
    <message>
        <source>请先在扫描结果中勾选要登记的站号</source>
        <translation>Check the stations to register in the scan result first</translation>
    </message>
    <message>
        <source>记录仪未能登记到档案</source>
        <translation>The recorders could not be registered in the archive</translation>
    </message>
    <message>
        <source>已登记到档案：%1</source>
        <translation>Registered in the archive: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1（%2，%3号站，%4）</source>
        <translation>%1 (%2, station %3, %4)</translation>
    </message>
    <message>
        <source>每站等待应为 1 到 %1 的整数毫秒，或留空</source>
        <translation>The wait per station must be a whole number of milliseconds from 1 to %1, or empty</translation>
    </message>
</context>
<context>
    <name>kt::SiteSetting</name>
    <message>
        <source>场所名称最多 %1 个字</source>
        <translation>The site name has at most %1 characters</translation>
    </message>
    <message>
        <source>场所名称不能含换行或控制字符</source>
        <translation>The site name cannot hold a line break or a control character</translation>
    </message>
    <message>
        <source>无法读取%1（%2），报告中不写场所</source>
        <translation>Cannot read %1 (%2); the reports name no site</translation>
    </message>
</context>
<context>
    <name>kt::TimeLeft</name>
    <message>
        <source>剩余约 %1 秒</source>
        <translation>About %1 s left</translation>
    </message>
    <message>
        <source>剩余约 %1 分 %2 秒</source>
        <translation>About %1 min %2 s left</translation>
    </message>
    <message>
        <source>剩余约 %1 小时 %2 分</source>
        <translation>About %1 h %2 min left</translation>
    </message>
</context>
</TS>
