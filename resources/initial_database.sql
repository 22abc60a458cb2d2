-- The initial database of a new installation, in the oldest layout that the start-up upgrades:
-- 2-column 资产类别 and 部门, 8-column 附属设备, 3-column 自定项目, single prices, integer
-- quantities, no audit columns, no syspara, no consumables tables and no report templates.
-- Jet SQL, one statement per ";"-terminated line group. gdzc-initdb puts the digest of the
-- installation's initial administrator password in place of {管理员密码摘要}.

Create Table 固定资产 ([ID] integer identity(1,1) PRIMARY KEY, [资产编号] Text(50), [登记日期] datetime,
  [登记人员] Text(50), [资产类别] Text(150), [资产名称] Text(100), [规格型号] Text(100),
  [生产厂家] Text(100), [出厂日期] datetime, [资产数量] integer, [计量单位] Text(20),
  [资产单价] single, [资产总价] single, [使用部门] Text(50), [存放地点] Text(255), [使用人] Text(50),
  [使用情况] Text(50), [资产来源] Text(50), [入帐日期] datetime, [预计使用年限] integer,
  [净残值率] single, [备注] Text(255), [清理日期] datetime, [清理方式] Text(50), [清理标志] bit,
  [mark] bit);

Create Table 资产类别 ([ID] integer identity(1,1) PRIMARY KEY, [类别名称] Text(100));

Create Table 附属设备 ([ID] integer identity(1,1) PRIMARY KEY, [zcid] integer, [入帐日期] datetime,
  [名称] Text(100), [数量] integer, [单价] float, [金额] float, [备注] Text(255));

Create Table 资产借出 ([ID] integer identity(1,1) PRIMARY KEY, [资产编号] Text(50), [资产名称] Text(100),
  [借出日期] datetime, [借出部门] Text(50), [借出人] Text(50), [批准人] Text(50), [拟还日期] datetime,
  [借用部门] Text(50), [借用数量] integer, [借用人] Text(50), [备注] Text(255), [是否归还] bit,
  [归还日期] datetime, [归还人] Text(50));

Create Table 资产调拨 ([ID] integer identity(1,1) PRIMARY KEY, [资产编号] Text(50), [资产名称] Text(100),
  [调拨日期] datetime, [调出部门] Text(50), [调入部门] Text(50), [批准人] Text(50),
  [存放地点] Text(255), [使用人] Text(50));

Create Table 资产维修 ([ID] integer identity(1,1) PRIMARY KEY, [资产编号] Text(50), [资产名称] Text(100),
  [修理日期] datetime, [修理原因] Text(255), [修理状况] Text(255), [修理费用] float, [备注] Text(255));

Create Table 折旧 ([ID] integer identity(1,1) PRIMARY KEY, [资产编号] Text(50), [本月折旧] float);

Create Table 部门 ([ID] integer identity(1,1) PRIMARY KEY, [部门] Text(50));

Create Table 员工 ([ID] integer identity(1,1) PRIMARY KEY, [编号] Text(50), [姓名] Text(50), [性别] bit,
  [学历] Text(50), [出生年月] datetime, [联系电话] Text(50), [部门名称] Text(50), [部门] Text(50),
  [录用时间] datetime, [职务] Text(50), [身份证号] Text(50), [现住所] Text(255), [部门编码] Text(50),
  [是否离职] bit, [个人简历] Memo);

Create Table 存放地点 ([ID] integer identity(1,1) PRIMARY KEY, [存放地点] Text(100));

Create Table 用户 ([ID] integer identity(1,1) PRIMARY KEY, [姓名] Text(50), [密码] Text(50),
  [数据管理] bit, [统计] bit, [报表设计] bit, [资产管理] bit, [用户管理] bit, [系统参数] bit,
  [基础数据] bit);

Create Unique Index 用户姓名 On 用户 ([姓名]);

Create Table 照片 ([ID] integer identity(1,1) PRIMARY KEY, [资产编号] Text(50), [photo] image);

Create Table [图片文件] ([ID] integer identity(1,1),[资产编号] Text(255),[文件名] Text(255));

Create Table 资产图片 ([ID] integer identity(1,1) PRIMARY KEY, [资产编号] Text(50), [图片] image);

Create Table 自定项目 ([ID] integer identity(1,1),[项目名称] Text(50) PRIMARY KEY,[字段类型] integer);

Create Table 自定数据 ([ID] integer identity(1,1),[资产编号] Text(50) PRIMARY KEY);

Create Table 计量单位 ([ID] integer identity(1,1) PRIMARY KEY, [计量单位] Text(50));

Create Table 资产来源 ([ID] integer identity(1,1) PRIMARY KEY, [资产来源] Text(50));

Create Table 职务 ([ID] integer identity(1,1) PRIMARY KEY, [职务] Text(50));

Create Table 资产状态 ([ID] integer identity(1,1) PRIMARY KEY, [状态] Text(50));

insert into 用户 ([姓名],[密码],[数据管理],[统计],[报表设计],[资产管理],[用户管理],[系统参数],[基础数据])
  values ('管理员',{管理员密码摘要},yes,yes,yes,yes,yes,yes,yes);

insert into 计量单位 ([计量单位]) values ('台');
insert into 计量单位 ([计量单位]) values ('套');
insert into 计量单位 ([计量单位]) values ('件');
insert into 计量单位 ([计量单位]) values ('个');
insert into 计量单位 ([计量单位]) values ('张');
insert into 计量单位 ([计量单位]) values ('把');
insert into 计量单位 ([计量单位]) values ('部');
insert into 计量单位 ([计量单位]) values ('辆');
insert into 计量单位 ([计量单位]) values ('批');

insert into 资产来源 ([资产来源]) values ('购入');
insert into 资产来源 ([资产来源]) values ('自建');
insert into 资产来源 ([资产来源]) values ('调入');
insert into 资产来源 ([资产来源]) values ('捐赠');
insert into 资产来源 ([资产来源]) values ('租入');
insert into 资产来源 ([资产来源]) values ('盘盈');

insert into 职务 ([职务]) values ('总经理');
insert into 职务 ([职务]) values ('部门经理');
insert into 职务 ([职务]) values ('主管');
insert into 职务 ([职务]) values ('职员');

insert into 资产状态 ([状态]) values ('正常使用');
insert into 资产状态 ([状态]) values ('闲置');
insert into 资产状态 ([状态]) values ('维修中');
insert into 资产状态 ([状态]) values ('出借中');
insert into 资产状态 ([状态]) values ('已清理');
